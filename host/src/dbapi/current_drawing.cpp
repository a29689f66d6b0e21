/*
 * Both functions reach the drawing through the session's current document; only the second checks
 * that a session and a document exist.
 */
#include "dbapi/current_drawing.h"

#include "session/session.h"

namespace host {

Drawing& current_drawing()
{
    return Session::get().current().drawing;
}

Drawing* current_drawing_or_null()
{
    Session* session = Session::current_or_null();
    return session && session->has_document() ? &session->current().drawing : nullptr;
}

}  // namespace host
