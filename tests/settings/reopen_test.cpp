// A command's settings and state belong to the open drawing, not to a path
// that was open before: a drawing closed without saving and opened again from
// the same file is a first use again, through the host as a user runs it.
#include <string>

#include "kestrom_fixture.h"
#include "test_entities.h"

namespace {

struct xy {
    double x, y;
};

// How one command is run and left, with its settings dialog on a first use.
struct reopen_case {
    const char* call;    // the LISP call
    const char* dialog;  // the settings dialog a first use shows
    const char* accept;  // the dialog lines that accept it
    const char* leave;   // the answers that end the command afterwards
    const char* app;     // the settings it stores on the settings layer
};

const reopen_case kCases[] = {
    {"(b_find_area)", "find_area_dlg", "ok\n", "X\n", "FIND_AREA"},
    {"(b_input_point)", "input_point_dlg", "ok\n", "X\n", "INPUTPNT"},
    {"(b_label_input_point)", "label_aras_dlg", "ok\n", "\n", "LABELARAS"},
    {"(b_lot_number)", "lot_number_dlg", "ok\n", "X\n", "LOT_NUMBER"},
    {"(b_grid_auto_label)", "pelan_grid_label_dlg", "ok\n", "^C\n", "GRD_LBL"},
    {"(b_selbgd \"Auto\")", "label_bgd_dlg", "pick yes\n", "\n", "LABEL_BGD"},
    {"(b_treed_poly)", "treedpoly_setting_dlg", "ok\n", "X\n", "TREED_POLY"},
};

class Reopen : public KestromFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(KestromFixture::SetUp());
        // The lot drawing: one closed boundary, saved once and closed.
        ASSERT_TRUE(test_make_lwpolyline("LOT", 1, std::vector<xy>{{0, 0}, {100, 0}, {100, 80}, {0, 80}}));
        lot_ = home() + "/lot.dxf";
        const std::string out = run("SAVEAS " + lot_ + "\nNEW\nCLOSE 1\n");
        ASSERT_NE(out.find("Saved as"), std::string::npos) << out;
    }

    std::string lot_;
};

TEST_F(Reopen, ClosingAndOpeningTheSameDrawingAgainIsAFirstUse)
{
    for (const reopen_case& c : kCases) {
        SCOPED_TRACE(c.call);
        const std::string use = std::string(c.call) + "\n" + c.accept + c.leave;
        const std::string first = run("OPEN " + lot_ + "\n" + use);
        EXPECT_EQ(count(first, std::string("Dialog ") + c.dialog + ">"), 1u) << first;
        // Used again in the same drawing: no dialog.
        const std::string again = run(std::string(c.call) + "\n" + c.leave);
        EXPECT_EQ(count(again, std::string("Dialog ") + c.dialog + ">"), 0u) << again;

        // Closed without saving: the file holds no settings; opened again the
        // command starts as in a drawing it never saw.
        const std::string reopened = run("CLOSE\nOPEN " + lot_ + "\n" + use);
        EXPECT_EQ(count(reopened, std::string("Dialog ") + c.dialog + ">"), 1u) << reopened;
        EXPECT_EQ(reopened.find("Failed adding xdata."), std::string::npos) << reopened;
        EXPECT_EQ(reopened.find("Failed save cfg"), std::string::npos) << reopened;
        const host::Entity* layer = drawing().get(drawing().find_record("LAYER", "Orvik_survey_temp"));
        ASSERT_NE(layer, nullptr) << reopened;
        EXPECT_NE(layer->xdata_of(c.app), nullptr) << reopened;
        run("CLOSE\n");
    }
}

}  // namespace
