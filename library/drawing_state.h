// A command's state that belongs to one open drawing: what it set up on its
// first use there (its settings read, its dialog accepted) and the values it
// keeps while that drawing stays current.
//
// A drawing is the host's current document object together with the drawing's
// full path: another document, or the same one saved under another path, is
// another drawing, and the state starts again from its defaults as on a first
// use. A document that is closed takes its states with it (the plug-in's
// unload-drawing message calls drawing_states_forget), so that a drawing closed
// and opened again, even from the same file, is a first use again.
//
// Example:
//   drawing_state<find_area_state_rec>& state() { static drawing_state<...> s; return s; }
//   find_area_state_rec& s = state().here();      // State{} in another drawing
//   if (!state().loaded()) { ...read the settings, show the dialog...; state().set_loaded(); }
// or, for a command that keeps nothing but whether it was set up:
//   static drawing_state<> set_up;
//   if (set_up.first_use()) { ...; set_up.set_loaded(); }
#pragma once

#include <string>

class AcApDocument;

// Where a command last worked: the document and the drawing's full path.
struct drawing_place {
    const AcApDocument* document = nullptr;
    std::string path;
};
// The current document and its full path ("DWGPREFIX" + "DWGNAME").
drawing_place drawing_place_current();
// The same document under the same path (compared without regard to case).
bool drawing_place_same(const drawing_place& a, const drawing_place& b);

// Every drawing_state registers itself, so that a closing document can be
// forgotten by all of them at once.
class drawing_state_base {
public:
    drawing_state_base(const drawing_state_base&) = delete;
    drawing_state_base& operator=(const drawing_state_base&) = delete;

    // Looks at the current drawing (as here() does): true when the command
    // is not set up there yet, its state then being its defaults.
    bool first_use();
    // Whether the command set itself up in the drawing of its last use.
    bool loaded() const { return loaded_; }
    void set_loaded() { loaded_ = true; }
    // Back to a state used nowhere: the next use is a first use.
    void forget();

protected:
    drawing_state_base();
    virtual ~drawing_state_base();
    // Looks at the current drawing: true when it is the one of the last use
    // and the command was set up there; otherwise it becomes the drawing of
    // this use, not set up.
    bool track();
    virtual void reset() = 0;

private:
    friend void drawing_states_forget(const AcApDocument* document);
    drawing_place place_;
    bool loaded_ = false;
};

// Every state last used in the document starts again from its defaults; the
// plug-in calls this when the host closes the document.
void drawing_states_forget(const AcApDocument* document);

// The state record of a command, kept per drawing. Without a record of its own
// a command keeps only whether it was set up (drawing_state<>).
struct drawing_state_none {};

template <typename State = drawing_state_none>
class drawing_state : public drawing_state_base {
public:
    drawing_state() = default;
    // The state of the current drawing: State{} (and not loaded) when the
    // command was last used in another drawing, or not set up in this one.
    State& here()
    {
        first_use();
        return state_;
    }
    // The state as it stands, without looking at the current drawing.
    State& kept() { return state_; }

private:
    void reset() override { state_ = State{}; }
    State state_{};
};
