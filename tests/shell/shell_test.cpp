// The two plug-ins as the host sees them: loaded into drawings, their LISP
// functions defined per drawing, and called from a script as a user types them.
#include <string>

#include "ads.h"
#include "kestrom_fixture.h"

namespace {

// KestromFixture's SetUp loads Kestrom, and this SetUp adds Brenvel, so every test here sees the
// functions of both plug-ins.
class Shell : public KestromFixture {
protected:
    void SetUp() override
    {
        // An ASSERT inside the base SetUp only returns from that function, so this wrapper is what
        // stops this SetUp when the base already failed, for example when Kestrom did not load.
        ASSERT_NO_FATAL_FAILURE(KestromFixture::SetUp());
        ASSERT_TRUE(load_brenvel());
    }

    // The value one expression gives, as LISP prints it.
    std::string eval(const std::string& expression)
    {
        auto value = session().eval(expression);
        // A missing value is turned into the word "error", which keeps a failed evaluation apart
        // from an expression that really returns nil.
        return value ? value->printed() : "error";
    }
    // The last line a script shows: the value of its last expression.
    std::string last_value(const std::string& script)
    {
        const std::string shown = run(script);
        // When the output has no newline, rfind gives npos and npos + 1 wraps to 0, so the whole
        // text comes back; "\nCommand: (c_strat ...)\n\"b\"" gives "\"b\"".
        return shown.substr(shown.rfind('\n') + 1);
    }
    int cmdecho()
    {
        // The buffer is zeroed before acedGetVar fills in its type and value.
        resbuf value{};
        EXPECT_EQ(acedGetVar("CMDECHO", &value), RTNORM);
        // The check is EXPECT, not ASSERT, so a failed lookup is recorded and the value is still
        // returned.
        return value.resval.rint;
    }
    void set_cmdecho(short v)
    {
        resbuf value{};
        // RTSHORT tells the host which member of resval holds the value; the result of acedSetVar
        // is not checked here, and later reads through cmdecho() show whether the set took effect.
        value.restype = RTSHORT;
        value.resval.rint = v;
        acedSetVar("CMDECHO", &value);
    }
};

// The LISP table in its fixed order: the index of each name is its function code.
const char* const kKestromFunctions[52] = {
    "b_treed_poly",
    "b_dtm_main",
    "b_ptpxsection",
    "b_xsection",
    "b_ddedit_text",
    "b_rotext_reverse",
    "b_rotext_byline",
    "b_text_util",
    "b_rotext",
    "b_text_find",
    "b_pnt_online_right_angle",
    "b_pnt_right_angle",
    "b_pnt_online",
    "b_pnt_tepat",
    "b_line_tepat",
    "b_rad_print_listing",
    "b_rad_create_pnt",
    "b_lot_number",
    "b_put_area",
    "b_convert_area",
    "b_triangle_div",
    "b_sub_div",
    "b_find_area",
    "b_moffset",
    "b_pile_auto",
    "b_piling_pick",
    "b_number_util",
    "b_autodist",
    "b_selbgd",
    "b_pickbgd",
    "b_ltrav",
    "b_trav",
    "b_inputbgd",
    "b_make_circle_point",
    "b_treed_point",
    "b_label_input_point",
    "b_input_point",
    "b_util_plan_prop",
    "b_bscale",
    "b_label_coord",
    "b_gd",
    "b_grid_auto_label",
    "b_grid_label",
    "b_block_grid",
    "b_bgd_combine_bgd",
    "b_bgd_spc",
    "b_bgd_split_bgd",
    "b_bgd_reverse_bg",
    "b_sel_cutting",
    "b_pick_cutting",
    "b_import_xyz",
    "b_tarnic",
};
// Brenvel's codes also count from 0 by table index, independent of Kestrom's.
const char* const kBrenvelFunctions[3] = {"c_kong_kong", "c_upoint", "c_strat"};

void expect_all_defined(const host::Document& document)
{
    // The 52 Kestrom names plus the 3 Brenvel names make 55, so any extra or missing entry in the
    // drawing's table changes this count.
    EXPECT_EQ(document.functions.size(), 55u);
    for (int i = 0; i < 52; ++i) {
        auto found = document.functions.find(kKestromFunctions[i]);
        // This ASSERT ends only this helper, not the calling test, which goes on to its next
        // check.
        ASSERT_NE(found, document.functions.end()) << kKestromFunctions[i];
        // Codes are per plug-in, so b_treed_poly and c_kong_kong both carry code 0.
        EXPECT_EQ(found->second.code, i) << kKestromFunctions[i];
    }
    for (int i = 0; i < 3; ++i) {
        auto found = document.functions.find(kBrenvelFunctions[i]);
        ASSERT_NE(found, document.functions.end()) << kBrenvelFunctions[i];
        EXPECT_EQ(found->second.code, i) << kBrenvelFunctions[i];
    }
}

TEST_F(Shell, ScriptedSessionShowsTheFieldsAndTheRefusals)
{
    const std::string shown =
        run("(c_strat \"12.5,7,A\" 2 \",\")\n"
            "(c_strat \"12.5,7,A\" 5 \",\")\n"
            "(b_make_circle_point 1.5)\n"
            "(b_text_find)\n"
            "(b_grid_label)\n"
            "(b_bgd_split_bgd)\n");
    // Field 2 of "12.5,7,A" is "7", and field 5 runs past the end and gives the last field "A".
    // b_make_circle_point given a real prints the getreal message and returns nil, and each of the
    // three stubs returns nil.
    EXPECT_EQ(shown,
              "\nCommand: (c_strat \"12.5,7,A\" 2 \",\")\n\"7\""
              "\nCommand: (c_strat \"12.5,7,A\" 5 \",\")\n\"A\""
              "\nCommand: (b_make_circle_point 1.5)\nUnknown return code from ads_getreal \nnil"
              "\nCommand: (b_text_find)\nnil"
              "\nCommand: (b_grid_label)\nnil"
              "\nCommand: (b_bgd_split_bgd)\nnil");
}

TEST_F(Shell, EveryDrawingGetsTheFunctionsAndClosingOneRemovesThemThereOnly)
{
    expect_all_defined(*session().documents()[0]);
    // "new" opens a second drawing that becomes current, and c_strat works there at once, which
    // shows the functions are defined in that drawing too.
    const std::string shown = run("new\n(c_strat \"x;y\" 2 \";\")\n");
    EXPECT_NE(shown.find("\"y\""), std::string::npos);
    ASSERT_EQ(session().documents().size(), 2u);
    expect_all_defined(*session().documents()[1]);

    // This closes the current, second drawing, and the first keeps all 55 functions.
    run("close\n");
    ASSERT_EQ(session().documents().size(), 1u);
    expect_all_defined(*session().documents()[0]);
    EXPECT_EQ(eval("(c_strat \"a;b\" 1 \";\")"), "\"a\"");

    // Closing a drawing that is not the current one leaves the current one's
    // functions alone.
    run("new\nclose 1\n");
    ASSERT_EQ(session().documents().size(), 1u);
    // The drawing left is the one the second "new" made, so "close 1" closed the other drawing.
    EXPECT_EQ(session().current().drawing.name, "Drawing3.dwg");
    expect_all_defined(session().current());
    EXPECT_EQ(last_value("(c_strat \"a;b\" 2 \";\")\n"), "\"b\"");
}

TEST_F(Shell, CStratReturnsTheField)
{
    const std::string long_field(300, 'x');
    // Field numbers start at 1. Both 0 and a number past the end give the last field, a text
    // without the delimiter comes back whole, and the empty third field of "1.000,2.000,," gives
    // "".
    const struct {
        std::string expression;
        std::string value;
    } cases[] = {
        {"(c_strat \"12.5,7,A\" 2 \",\")", "\"7\""},
        {"(c_strat \"12.5,7,A\" 1 \",\")", "\"12.5\""},
        {"(c_strat \"12.5,7,A\" 5 \",\")", "\"A\""},  // past the last field
        {"(c_strat \"12.5,7,A\" 0 \",\")", "\"A\""},
        {"(c_strat \"no delimiter\" 3 \",\")", "\"no delimiter\""},
        {"(c_strat \"a,b\" 2 \",,\")", "\"a,b\""},  // two-character delimiters never match
        {"(c_strat \"1.000,2.000,,\" 3 \",\")", "\"\""},
        // Texts far beyond the old 254-character buffers are split whole.
        {"(c_strat \"" + long_field + ",tail\" 1 \",\")", "\"" + long_field + "\""},
        {"(c_strat \"head," + long_field + "\" 2 \",\")", "\"" + long_field + "\""},
    };
    for (const auto& c : cases) {
        // The transcript is cleared before each case so the check below sees only that call's
        // output, since a successful c_strat prints nothing.
        session().transcript().clear();
        EXPECT_EQ(eval(c.expression), c.value) << c.expression;
        EXPECT_EQ(session().transcript().text(), "") << c.expression;
    }
}

TEST_F(Shell, CStratErrorCases)
{
    // The flag says whether the getreal message is expected. Only the real given as the field
    // number prints it, while the other malformed calls return nil silently.
    const struct {
        const char* expression;
        bool message;
    } cases[] = {
        {"(c_strat \"12.5,7,A\" 5.0 \",\")", true},  // the number given as a real
        {"(c_strat \"12.5,7,A\" 2)", false},         // no delimiters: no result
        {"(c_strat 2 \"x\" \",\")", false},          // delimiters but no text to split
        {"(c_strat)", false},
    };
    for (const auto& c : cases) {
        session().transcript().clear();
        EXPECT_EQ(eval(c.expression), "nil") << c.expression;
        EXPECT_EQ(session().transcript().text().find("Unknown return code from ads_getreal \n") !=
                      std::string::npos,
                  c.message)
            << c.expression;
    }
    // Arguments of the wrong kinds for c_upoint, and no arguments at all for c_kong_kong, also
    // give nil.
    EXPECT_EQ(eval("(c_upoint 1 \"a\" 2.5)"), "nil");
    EXPECT_EQ(eval("(c_kong_kong)"), "nil");
}

TEST_F(Shell, WrappersWithArguments)
{
    session().transcript().clear();
    EXPECT_EQ(eval("(b_make_circle_point)"), "nil");
    EXPECT_EQ(eval("(b_make_circle_point \"1\")"), "nil");
    // Across both refused calls the getreal message appears exactly once.
    EXPECT_EQ(session().transcript().text(), "Unknown return code from ads_getreal \n");
    // The label commands run only with a string; with none or a number, nil.
    for (const char* expression : {"(b_selbgd)", "(b_selbgd 5)", "(b_pickbgd)", "(b_pickbgd 5)"})
        EXPECT_EQ(eval(expression), "nil") << expression;
}

TEST_F(Shell, StubsDoNothingButTheAlertTools)
{
    for (const char* name : {"b_text_find", "b_grid_label", "b_bgd_split_bgd"}) {
        // The entity count is taken before each call so that a stub which adds entities to the
        // drawing fails the check.
        const size_t entities = drawing().store.size();
        session().transcript().clear();
        EXPECT_EQ(eval(std::string("(") + name + ")"), "nil") << name;
        EXPECT_EQ(session().transcript().text(), "") << name;
        EXPECT_TRUE(session().transcript().alerts.empty()) << name;
        EXPECT_EQ(drawing().store.size(), entities) << name;
    }
    // The three unavailable tools show one alert each, with the same text.
    for (const char* name : {"b_pnt_online_right_angle", "b_pnt_online", "b_pnt_tepat"}) {
        // The alerts are cleared on each pass, so a size of 1 means exactly one alert per call.
        session().transcript().alerts.clear();
        EXPECT_EQ(eval(std::string("(") + name + ")"), "nil") << name;
        ASSERT_EQ(session().transcript().alerts.size(), 1u) << name;
        EXPECT_EQ(session().transcript().alerts[0], "Unavailable") << name;
    }
}

TEST_F(Shell, SelCuttingLeavesCmdechoAsItWas)
{
    // Trying both 1 and 0 shows that the command puts back whichever value was set, rather than a
    // fixed value.
    for (short before : {1, 0}) {
        set_cmdecho(before);
        // Its first dialog cancelled, the command ends at once.
        const std::string shown = run("(b_sel_cutting)\ncancel\n");
        EXPECT_NE(shown.find("For setting Type command: (setcut) Unload : pku"), std::string::npos);
        EXPECT_NE(shown.find("nil"), std::string::npos);
        EXPECT_EQ(cmdecho(), before);
    }
}

}  // namespace
