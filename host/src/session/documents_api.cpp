// The document manager of the host's API: the current document's object, and
// the drawing path it stands for.
#include <cstring>

#include "acdocman.h"
#include "session/session.h"

using host::Session;

const char* AcApDocument::fileName() const
{
    const host::Drawing& drawing = static_cast<const host::Document*>(document_)->drawing;
    const std::string path = drawing.prefix + drawing.name;
    std::strncpy(file_name_, path.c_str(), sizeof file_name_ - 1);
    file_name_[sizeof file_name_ - 1] = '\0';
    return file_name_;
}

AcApDocument* AcApDocManager::curDocument() const
{
    Session* session = Session::current_or_null();
    if (!session || !session->has_document()) return nullptr;
    return &session->current().object;
}

int AcApDocManager::documentCount() const
{
    Session* session = Session::current_or_null();
    return session ? static_cast<int>(session->documents().size()) : 0;
}

extern "C" AcApDocManager* acDocManagerPtr()
{
    static AcApDocManager manager;
    return &manager;
}
