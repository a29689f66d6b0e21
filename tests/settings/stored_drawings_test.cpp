// Drawings whose settings an earlier build of the commands stored
// (tests/settings/data: each .dxf was made by the .scr beside it, run through
// the host and saved with SAVEAS). Opened again, each command's dialog is
// accepted unchanged and the drawing saved: every stored settings text comes
// back byte for byte, so drawings keep their settings across versions.
#include <map>
#include <string>

#include "kestrom_fixture.h"
#include "route_curve_commands.h"

namespace {

std::string data_file(const std::string& name)
{
    return std::string(ORVIK_SOURCE_DIR) + "/tests/settings/data/" + name;
}

// Every 1000 text of every application on every layer: "layer app" -> the
// texts joined by line ends.
std::map<std::string, std::string> layer_settings(const host::Drawing& drawing)
{
    std::map<std::string, std::string> out;
    const auto found = drawing.tables.find("LAYER");
    if (found == drawing.tables.end()) return out;
    for (long id : found->second) {
        const host::Entity* layer = drawing.get(id);
        if (!layer) continue;
        for (const host::XDataApp& app : layer->xdata) {
            std::string texts;
            for (const host::Group& g : app.items)
                if (g.code == 1000) texts += g.text + "\n";
            out[layer->text(2) + " " + app.app] = texts;
        }
    }
    return out;
}

class StoredDrawings : public KestromFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(KestromFixture::SetUp());
        session().register_script_command("TCURVE", [](const std::string&) { tcurve_command(); });
    }
};

// The script that opens a command's dialog and accepts it as it shows the
// drawing's settings, then leaves the command.
struct resave_case {
    const char* drawing;
    const char* script;
};

const resave_case kResaved[] = {
    {"input_point", "(b_input_point)\nok\nX\n"},
    {"label_input_point", "(b_label_input_point)\nok\n\n"},
    {"grid_auto_label", "(b_grid_auto_label)\nok\n^C\n"},
    {"find_area", "(b_find_area)\nok\nX\n"},
    {"lot_number", "(b_lot_number)\nok\nX\n"},
    {"rad_points", "(b_rad_create_pnt)\npick save_btn\n"},
    {"inputbgd", "(b_inputbgd)\n0,0\nS\nok\nX\n"},
    {"selbgd", "(b_selbgd \"Auto\")\npick yes\n\n"},
    {"piling_pick", "(b_piling_pick)\nok\nX\n"},
    {"sel_cutting", "(b_sel_cutting)\nok\n\n"},
    {"treed_poly", "(b_treed_poly)\nok\nX\n"},
    {"contour_label", "(b_dtm_main)\nselect s_progname 4\npick go_btn\nok\nX\n"},
    {"route_curve",
     "TCURVE\npick pickip_btn\n1000,1000\n1000,900\n1050.000000000000,1086.602540378444\n"
     "pick cal_curve_btn\npick picktbl_btn\n1100,1000\nok\n"},
};

TEST_F(StoredDrawings, AcceptingEachDialogUnchangedStoresTheSameTextsAgain)
{
    for (const resave_case& c : kResaved) {
        SCOPED_TRACE(c.drawing);
        const std::string stored = data_file(std::string(c.drawing) + ".dxf");
        const std::string saved = home() + "/" + c.drawing + ".dxf";
        const std::string out = run("OPEN " + stored + "\n" + c.script + "SAVEAS " + saved + "\n");
        ASSERT_NE(out.find("Saved as"), std::string::npos) << out;
        const std::map<std::string, std::string> before = layer_settings(drawing());
        run("OPEN " + stored + "\n");
        const std::map<std::string, std::string> original = layer_settings(drawing());
        run("OPEN " + saved + "\n");
        EXPECT_EQ(layer_settings(drawing()), original) << out;
        EXPECT_EQ(before, original);
        EXPECT_FALSE(original.empty());
        run("CLOSE\nCLOSE\nCLOSE\n");
    }
}

}  // namespace
