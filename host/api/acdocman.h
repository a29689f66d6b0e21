// The host's open documents as the plug-ins see them: the document manager and
// its current document. A document object stands for one open drawing: it is
// the same object for as long as that drawing stays open (whatever its file is
// saved as), and the host releases it when the drawing is closed, after the
// plug-ins had the unload-drawing message for it with it current. A drawing
// opened again, from the same file, is another document.
#pragma once

#include "ads.h"

class HOST_API AcApDocument {
public:
    // The drawing's full path: its folder and name ("DWGPREFIX" and "DWGNAME").
    const char* fileName() const;

protected:
    AcApDocument() = default;
    ~AcApDocument() = default;
    AcApDocument(const AcApDocument&) = delete;
    AcApDocument& operator=(const AcApDocument&) = delete;

    void* document_ = nullptr;  // the host's own record of the drawing
    mutable char file_name_[1024] = {0};
};

class HOST_API AcApDocManager {
public:
    // The document commands work in; null when no drawing is open.
    AcApDocument* curDocument() const;
    // The same in this host, which shows one document at a time.
    AcApDocument* mdiActiveDocument() const { return curDocument(); }
    int documentCount() const;
};

extern "C" HOST_API AcApDocManager* acDocManagerPtr();
#define acDocManager (acDocManagerPtr())
