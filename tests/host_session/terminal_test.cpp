// The cadhost program at a terminal, driven through tmux as a person types:
// the up arrow brings back the last command, the history is kept in the home
// folder, progress lines are rewritten in place, and Ctrl-C and Esc cancel
// what is asked without ending the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "host_fixture.h"
#include "outside_readers.h"

namespace {

std::string shell_output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

class TerminalTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // tmux is installed by .ci/install-deps: a missing one fails the test.
        ASSERT_EQ(std::system("tmux -V >/dev/null 2>&1"), 0)
            << "tmux is needed (.ci/install-deps installs it)";
        socket_ = "cadhost_test_" + std::to_string(getpid());
    }
    void TearDown() override
    {
        shell_output(tmux() + " kill-server");
        HostFixture::TearDown();
    }

    std::string tmux() const { return "tmux -L " + socket_; }
    std::string program() const { return std::string(ORVIK_BINARY_DIR) + "/bin/cadhost --home " + home(); }

    void start(const std::string& program, int width = 100)
    {
        shell_output(tmux() + " new-session -d -s host -x " + std::to_string(width) + " -y 40 '" + program +
                     "'");
    }
    void keys(const std::string& keys) { shell_output(tmux() + " send-keys -t host " + keys); }
    // The screen, each line that wrapped on it joined again.
    std::string screen() { return shell_output(tmux() + " capture-pane -p -J -t host"); }

    static size_t count_of(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
    // The screen once it holds the text (times times), or after ten seconds.
    std::string screen_with(const std::string& text, size_t times = 1)
    {
        std::string shown;
        for (int i = 0; i < 200; ++i) {
            shown = screen();
            if (count_of(shown, text) >= times) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return shown;
    }
    // Waits (up to ten seconds) for the program to end; true when it did.
    bool ended()
    {
        for (int i = 0; i < 200; ++i) {
            if (shell_output(tmux() + " has-session -t host").find("can't find") != std::string::npos ||
                shell_output(tmux() + " has-session -t host").find("no server") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The program with Kestrom loaded on a copy of the sample lot; its exit
    // status goes to the file "status" of the home folder.
    std::string lot_session()
    {
        lot_ = home() + "/lot.dxf";
        std::filesystem::copy_file(std::string(ORVIK_SOURCE_DIR) + "/samples/lot.dxf", lot_,
                                   std::filesystem::copy_options::overwrite_existing);
        // The pane stays after the program ends, to be read.
        return "cd " + home() + " && " + program() + " --load Kestrom --open " + lot_ + "; echo $? > " +
               home() + "/status; sleep 60";
    }
    // The program's exit status once it ended (within ten seconds), else "".
    std::string exit_status()
    {
        std::string status;
        for (int i = 0; i < 200 && status.empty(); ++i) {
            std::ifstream in(home() + "/status");
            std::getline(in, status);
            if (status.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return status;
    }

    std::string lot_;
    std::string socket_;
};

TEST_F(TerminalTest, TheUpArrowRepeatsACommand)
{
    start(program());
    ASSERT_NE(screen_with("Command:").find("Command:"), std::string::npos) << screen();
    keys("'(setq n 40)' Enter");
    screen_with("\n40");
    keys("'(setq n (+ n 1))' Enter");
    screen_with("\n41");
    // Up brings back "(setq n (+ n 1))"; Enter runs it again.
    keys("Up Enter");
    std::string shown = screen_with("\n42");
    EXPECT_NE(shown.find("\n42"), std::string::npos) << shown;
    size_t first = shown.find("Command: (setq n (+ n 1))");
    ASSERT_NE(first, std::string::npos) << shown;
    EXPECT_NE(shown.find("Command: (setq n (+ n 1))", first + 1), std::string::npos) << shown;

    // A line edited after coming back: Up, then Backspace over "1))" and "2))".
    keys("Up BSpace BSpace BSpace '2))' Enter");
    shown = screen_with("\n44");
    EXPECT_NE(shown.find("Command: (setq n (+ n 2))\n44"), std::string::npos) << shown;

    // On a terminal a progress line is rewritten in place.
    keys("'(progn (princ \"\\rstep 1\") (princ \"\\rstep 2\") nil)' Enter");
    shown = screen_with("step 2");
    EXPECT_NE(shown.find("\nstep 2"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\nstep 1"), std::string::npos) << shown;

    // The history is kept for the next session: Up twice there, past QUIT.
    keys("'(setq m 7)' Enter QUIT Enter");
    ASSERT_TRUE(ended()) << screen();
    start(program());
    screen_with("Command:");
    keys("Up Up Enter");
    shown = screen_with("\n7");
    EXPECT_NE(shown.find("Command: (setq m 7)\n7"), std::string::npos) << shown;
}

// Ctrl-C and Esc cancel what is asked, as "^C" in a script does, at
// "Command:", at a command's prompt and in a dialog; the program goes on, and
// the drawing made before is saved afterwards whole.
TEST_F(TerminalTest, CtrlCAndEscCancelWhatIsAskedAndTheHostGoesOn)
{
    start(lot_session());
    ASSERT_NE(screen_with("Command:").find("Command:"), std::string::npos) << screen();
    keys("'(command \"Text\" \"l\" \"none\" \"5,5\" \"2.5\" \"0\" \"kept after cancels\")' Enter");
    screen_with("\nnil");

    // At "Command:", with something typed already.
    keys("abc");
    screen_with("Command: abc");
    keys("C-c");
    std::string shown = screen_with("Command: abc^C\n*Cancel*\nCommand:");
    EXPECT_NE(shown.find("Command: abc^C\n*Cancel*\nCommand:"), std::string::npos) << shown;
    keys("xyz");
    screen_with("Command: xyz");
    keys("Escape");
    shown = screen_with("Command: xyz^C\n*Cancel*\nCommand:");
    EXPECT_NE(shown.find("Command: xyz^C\n*Cancel*\nCommand:"), std::string::npos) << shown;

    // At a command's prompt the question is asked again, Esc and Ctrl-C alike.
    const std::string prompt = "<M>eter <L>ink <F>eet e<X>it <Pick point>";
    keys("'(b_inputbgd)' Enter");
    screen_with(prompt);
    keys("Escape");
    screen_with(prompt, 2);
    keys("C-c");
    shown = screen_with(prompt, 3);
    EXPECT_EQ(count_of(shown, prompt + "^C\n*Cancel*\n" + prompt), 2u) << shown;
    keys("X Enter");
    screen_with(prompt + "X\nnil\nCommand:");

    // In a dialog: Esc, and Ctrl-C in the next one.
    keys("'(b_lot_number)' Enter");
    screen_with("Dialog lot_number_dlg>");
    keys("Escape");
    shown = screen_with("Dialog lot_number_dlg> ^C\nnil\nCommand:");
    EXPECT_NE(shown.find("Dialog lot_number_dlg> ^C\nnil\nCommand:"), std::string::npos) << shown;
    keys("'(b_find_area)' Enter");
    screen_with("Dialog find_area_dlg>");
    keys("C-c");
    shown = screen_with("Dialog find_area_dlg> ^C\nnil\nCommand:");
    EXPECT_NE(shown.find("Dialog find_area_dlg> ^C\nnil\nCommand:"), std::string::npos) << shown;

    keys("'SAVEAS out.dxf' Enter");
    screen_with("Saved as");
    keys("QUIT Enter");
    EXPECT_EQ(exit_status(), "0") << screen();
    // The saved drawing holds the lot and the text made before the cancels.
    const std::string saved = home() + "/out.dxf";
    EXPECT_NE(outside::ezdxf_layer_texts(saved, "0").find("'kept after cancels'"), std::string::npos);
    std::string output;
    EXPECT_EQ(outside::run_ezdxf_script("import sys, ezdxf\n"
                                        "doc = ezdxf.readfile(sys.argv[1])\n"
                                        "print(len(doc.modelspace().query('LWPOLYLINE')))\n",
                                        {saved}, output),
              0)
        << output;
    EXPECT_EQ(output, "1\n");
}

// Ctrl-D at a prompt ends the input: the command is cancelled with words that
// say so (no script runs), and the program ends.
TEST_F(TerminalTest, CtrlDAtAPromptSaysTheInputEnded)
{
    start(lot_session());
    screen_with("Command:");
    keys("'(b_inputbgd)' Enter");
    screen_with("<Pick point>");
    keys("C-d");
    EXPECT_EQ(exit_status(), "1");
    const std::string shown = screen();
    EXPECT_NE(shown.find("\n*Cancel* the input ended while the command was asking: <M>eter <L>ink <F>eet"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("script"), std::string::npos) << shown;
}

// Progress lines rewrite only themselves, across the rows a long one takes on
// a narrow terminal: the messages before them stay whole, and a shorter line
// leaves nothing of a longer one behind.
TEST_F(TerminalTest, ProgressLinesLeaveEarlierLinesWhole)
{
    start(lot_session(), 30);
    screen_with("Command:");
    keys("'(b_make_circle_point 1)' Enter");
    screen_with("make_circle_dlg>");
    keys("ok Enter");
    screen_with("Select objects:");
    keys("ALL Enter");
    screen_with("Select objects:", 2);
    keys("Enter");
    std::string shown = screen_with("nil\nCommand:");
    for (const char* line :
         {"\nProcessing selected items...\n", "\nProcessing 10 of 10 objects\n", "\nFound 1 LWPOLYLINE(s).\n",
          "\nProcessing LWPOLYLINEs 1 of 1 objects\n", "\nChecking duplacated circle/points.\n",
          "\nCreating circles 5 of 5 objects\nnil\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    EXPECT_EQ(shown.find("Processing 9 of"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Creating circles 4"), std::string::npos) << shown;
}

}  // namespace
