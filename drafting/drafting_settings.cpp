// Storing a drafting command's comma-list settings in the drawing.
#include "drafting_settings.h"

#include "ads.h"
#include "constants.h"
#include "settings_store.h"
#include "settings_table.h"

int drafting_settings_store(const char* app, const std::string& text, size_t limit, const char* text_refused)
{
    // The length is counted in bytes, so a text of exactly limit bytes is still stored, and each
    // multibyte character counts once per byte.
    if (text.size() > limit) {
        if (text_refused)
            acedAlert(text_refused);
        else
            acutPrintf(
                "\n%s settings not saved: the text is %zu characters long and at most %zu can be stored.",
                app, text.size(), limit);
        return RTERROR;
    }
    const int rc = layer_xdata_put(ORVIK_SETTINGS_LAYER, app, text.c_str(), 1);
    // The host's own status is passed back to the caller after the failure alert is shown.
    if (rc != RTNORM) settings_save_failed(ORVIK_SETTINGS_LAYER);
    return rc;
}
