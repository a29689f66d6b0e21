// The drawings of tests/settings/data, whose settings an earlier build of the
// commands stored, read with each command's own reader: every field comes back
// as the command's dialog had set it, nothing is named as unreadable, and the
// text written again from what was read is the stored text byte for byte.
#include <string>
#include <vector>

#include "find_area.h"
#include "grid_label.h"
#include "host_fixture.h"
#include "input_bgd.h"
#include "input_point.h"
#include "label_bgd.h"
#include "layer_texts.h"
#include "level_label.h"
#include "lot_number.h"
#include "pile_ecc.h"
#include "rad_listing_table.h"
#include "rad_points.h"
#include "road_cutting.h"
#include "route_curve.h"
#include "route_curve_commands.h"
#include "tin_contour_label.h"
#include "treed_poly.h"

namespace {

class StoredFields : public HostFixture {
protected:
    // Opens the drawing and gives the texts of the application on the layer.
    std::vector<std::string> open_and_read(const std::string& drawing, const char* layer, const char* app)
    {
        // The drawing is read from the source tree through ORVIK_SOURCE_DIR and is never saved
        // over. A missing "Opened" is only recorded with EXPECT, so the texts of whatever drawing
        // is then open are still returned and the test goes on to fail on its values.
        const std::string out =
            run("OPEN " + std::string(ORVIK_SOURCE_DIR) + "/tests/settings/data/" + drawing + ".dxf\n");
        EXPECT_NE(out.find("Opened"), std::string::npos) << out;
        return layer_texts(layer, app);
    }
    // Exactly one text is expected. When there is none, an empty string is returned so the test
    // fails on its later comparisons instead of indexing an empty vector.
    std::string one_text(const std::string& drawing, const char* layer, const char* app)
    {
        const std::vector<std::string> texts = open_and_read(drawing, layer, app);
        EXPECT_EQ(texts.size(), 1u) << drawing << " " << layer << " " << app;
        return texts.empty() ? std::string() : texts[0];
    }
    // Nothing was named as unreadable while reading.
    void expect_all_read()
    {
        // The shared readers name every unreadable field in a message starting "The stored", as
        // the settings table messages show. Any such text in the transcript at this point fails
        // the test, whichever reader wrote it.
        EXPECT_EQ(session().transcript().text().find("The stored"), std::string::npos)
            << session().transcript().text();
    }
};

TEST_F(StoredFields, HeightPoints)
{
    // ASSERT_TRUE on the parse stops the test when the text is not used at all. Without it, the
    // field checks below would be run against the record's defaults.
    const std::string text = one_text("input_point", "Orvik_survey_temp", "INPUTPNT");
    inputpnt_cfg_rec cfg;
    ASSERT_TRUE(inputpnt_cfg_parse(text, cfg));
    EXPECT_DOUBLE_EQ(cfg.scale, 250);
    EXPECT_DOUBLE_EQ(cfg.rotation, 37.5);
    EXPECT_DOUBLE_EQ(cfg.text_height, 1.75);
    EXPECT_DOUBLE_EQ(cfg.width_factor, 0.85);
    EXPECT_EQ(cfg.decimals, 2);
    EXPECT_EQ(cfg.plot_level, 1);
    EXPECT_EQ(cfg.level_spacing, 0);
    EXPECT_EQ(cfg.layer_p, "SPOT-LVL");
    EXPECT_EQ(cfg.layer_d, "DRAIN_LVL");
    // A name holding '$' reads back unchanged, so the reader's layer name check lets it through
    // rather than keeping a default.
    EXPECT_EQ(cfg.layer_i, "INV$LVL");
    // Writing the record again and comparing it with the stored text proves the writer's number
    // formatting and field order match what was stored, byte for byte.
    EXPECT_EQ(inputpnt_cfg_text(cfg), text);
    expect_all_read();
}

TEST_F(StoredFields, LevelLabels)
{
    const std::string text = one_text("label_input_point", "Orvik_survey_temp", "LABELARAS");
    label_aras_cfg_rec cfg;
    ASSERT_TRUE(label_aras_cfg_parse(text, cfg));
    EXPECT_DOUBLE_EQ(cfg.scale, 2500);
    EXPECT_DOUBLE_EQ(cfg.rotation, 12.5);
    EXPECT_DOUBLE_EQ(cfg.text_height, 2.25);
    EXPECT_DOUBLE_EQ(cfg.width_factor, 0.9);
    EXPECT_EQ(cfg.decimals, 1);
    EXPECT_EQ(cfg.level_spacing, 0);
    EXPECT_EQ(cfg.point_layer, 1);
    EXPECT_EQ(label_aras_cfg_text(cfg), text);
    expect_all_read();
}

TEST_F(StoredFields, GridLabels)
{
    const std::string text = one_text("grid_auto_label", "Orvik_survey_temp", "GRD_LBL");
    grd_lbl_cfg_rec cfg;
    // The parse result is not checked here. The field values below and expect_all_read are what
    // show that every field was read.
    grd_lbl_cfg_parse(text, cfg);
    EXPECT_DOUBLE_EQ(cfg.scale, 1250);
    EXPECT_EQ(cfg.dist_on, 1);
    EXPECT_EQ(cfg.dist_layer, "GRID-D2");
    EXPECT_DOUBLE_EQ(cfg.dist_height, 1.4);
    EXPECT_DOUBLE_EQ(cfg.dist_width, 0.95);
    EXPECT_EQ(cfg.select_main_line, 1);
    EXPECT_EQ(cfg.unit, 1);
    EXPECT_EQ(cfg.decimals, 2);
    // The block path holds backslashes and must come back whole through both the reader and the
    // writer.
    EXPECT_EQ(cfg.arrow_block, "c:\\orvik\\blocks\\Arrow_2.dwg");
    EXPECT_DOUBLE_EQ(cfg.arrow_scale, 1.5);
    EXPECT_EQ(cfg.head_on, 1);
    EXPECT_EQ(cfg.head_layer, "GRID-H2");
    EXPECT_DOUBLE_EQ(cfg.head_height, 3);
    EXPECT_DOUBLE_EQ(cfg.head_width, 0.9);
    EXPECT_EQ(cfg.circle_on, 1);
    EXPECT_EQ(cfg.circle_layer, "GRID-C2");
    EXPECT_DOUBLE_EQ(cfg.circle_radius, 4.25);
    EXPECT_EQ(cfg.numbered, 0);
    EXPECT_EQ(cfg.start_number, 7);
    EXPECT_EQ(cfg.lettered, 1);
    EXPECT_EQ(cfg.start_text, "K");
    EXPECT_EQ(cfg.leading_text, "GL-");
    EXPECT_EQ(cfg.leading_on, 1);
    EXPECT_EQ(grd_lbl_cfg_text(cfg), text);
    expect_all_read();
}

TEST_F(StoredFields, LotAreas)
{
    // The temp layer's FIND_AREA text is only a layer name, LOT_AREA. The settings themselves are
    // stored on that named layer under the same application, so they are read there from the
    // drawing already open.
    EXPECT_EQ(one_text("find_area", "Orvik_survey_temp", "FIND_AREA"), "LOT_AREA");
    const std::vector<std::string> texts = layer_texts("LOT_AREA", "FIND_AREA");
    ASSERT_EQ(texts.size(), 1u);
    find_area_cfg_rec cfg;
    ASSERT_TRUE(find_area_cfg_parse(texts[0], cfg));
    EXPECT_DOUBLE_EQ(cfg.scale, 500);
    EXPECT_DOUBLE_EQ(cfg.rotation, 33.25);
    EXPECT_DOUBLE_EQ(cfg.width_factor, 0.8);
    EXPECT_DOUBLE_EQ(cfg.height_a, 2.5);
    EXPECT_EQ(cfg.unit_a, 3);
    EXPECT_EQ(cfg.decimals_a, 4);
    EXPECT_EQ(cfg.second_on, 1);
    EXPECT_DOUBLE_EQ(cfg.height_b, 1.8);
    EXPECT_EQ(cfg.unit_b, 2);
    EXPECT_EQ(cfg.decimals_b, 2);
    EXPECT_EQ(cfg.table_on, 1);
    EXPECT_EQ(cfg.table_number, 8);
    EXPECT_DOUBLE_EQ(cfg.table_x, 1234.5);
    EXPECT_DOUBLE_EQ(cfg.table_y, -569.75);
    EXPECT_EQ(cfg.method, 1);
    EXPECT_EQ(cfg.lot_type, 3);
    // The counters are compared as a whole array; the one nonzero entry sits at index 3, the same
    // number as lot_type.
    EXPECT_EQ(cfg.counters, (std::array<int, lot_type_count>{0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(find_area_cfg_text(cfg), texts[0]);
    expect_all_read();
}

TEST_F(StoredFields, LotNumbers)
{
    // This uses the same two steps as the lot areas: the temp layer names LOTNO, and the settings
    // text is read from LOTNO.
    EXPECT_EQ(one_text("lot_number", "Orvik_survey_temp", "LOT_NUMBER"), "LOTNO");
    const std::vector<std::string> texts = layer_texts("LOTNO", "LOT_NUMBER");
    ASSERT_EQ(texts.size(), 1u);
    lot_number_cfg_rec cfg;
    ASSERT_TRUE(lot_number_cfg_parse(texts[0], cfg));
    EXPECT_DOUBLE_EQ(cfg.scale, 750);
    EXPECT_DOUBLE_EQ(cfg.rotation, 15.5);
    EXPECT_DOUBLE_EQ(cfg.text_height, 1.6);
    EXPECT_DOUBLE_EQ(cfg.width_factor, 0.95);
    EXPECT_EQ(cfg.auto_number, 0);
    EXPECT_EQ(cfg.next_number, 42);
    EXPECT_EQ(cfg.circle, 1);
    EXPECT_DOUBLE_EQ(cfg.circle_radius, 2.75);
    EXPECT_EQ(cfg.auto_label, 0);
    EXPECT_EQ(cfg.select_own, 1);
    EXPECT_EQ(lot_number_cfg_text(cfg), texts[0]);
    expect_all_read();
}

TEST_F(StoredFields, RadiationPointsAndTheirTable)
{
    // Each RADLISTING text is one key=value entry. They are pushed in order into a key list for
    // rad_listing_parse, and the list written back from the record must match it entry by entry,
    // in count and order.
    std::vector<key_string_rec> list;
    for (const std::string& text : open_and_read("rad_points", "Orvik_survey_temp", "RADLISTING"))
        key_string_push(list, 0, text.c_str());
    rad_listing_rec cfg;
    rad_listing_parse(list, cfg);
    EXPECT_EQ(cfg.point_layer, "RADP");
    EXPECT_EQ(cfg.text_layer, "RADT");
    EXPECT_DOUBLE_EQ(cfg.scale, 600);
    EXPECT_DOUBLE_EQ(cfg.text_height, 1.1);
    EXPECT_DOUBLE_EQ(cfg.text_width, 0.75);
    EXPECT_DOUBLE_EQ(cfg.text_rotation, 22.5);
    EXPECT_EQ(cfg.point_option, 0);
    EXPECT_EQ(cfg.modified_layer, 0);
    EXPECT_EQ(cfg.next_number, 250);
    EXPECT_EQ(cfg.select_all, 1);
    const std::vector<key_string_rec> again = rad_listing_list(cfg);
    ASSERT_EQ(again.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(again[i].text, list[i].text);

    // A second drawing is opened over the first. Its table settings are a single comma text under
    // RAD_TBL rather than a key list.
    const std::string text = one_text("rad_print_listing", "Orvik_survey_temp", "RAD_TBL");
    rad_tbl_cfg_rec table;
    ASSERT_TRUE(rad_tbl_cfg_parse(text, table));
    EXPECT_EQ(table.layer, "RADTBL");
    EXPECT_DOUBLE_EQ(table.scale, 400);
    EXPECT_DOUBLE_EQ(table.text_height, 1.2);
    EXPECT_DOUBLE_EQ(table.width_factor, 0.9);
    EXPECT_DOUBLE_EQ(table.rotation, 45);
    EXPECT_EQ(table.station_number, 3);
    EXPECT_EQ(table.round_ten, 1);
    EXPECT_EQ(table.file_decimals, 4);
    EXPECT_EQ(table.no_header, 1);
    EXPECT_DOUBLE_EQ(table.table_x, 302.536);
    EXPECT_DOUBLE_EQ(table.table_y, -122.286);
    EXPECT_EQ(rad_tbl_cfg_text(table), text);
    expect_all_read();
}

TEST_F(StoredFields, ContourLabels)
{
    const std::string text = one_text("contour_label", "Orvik_survey_temp", "CNT_LABEL");
    // cnt_label_cfg_load takes no text: it reads the open drawing itself, and 1 is asserted as its
    // success. The loaded record is then reached by reference through cnt_label_cfg. The text from
    // one_text is used only to check the writer.
    ASSERT_EQ(cnt_label_cfg_load(), 1);
    const cnt_label_cfg_rec& cfg = cnt_label_cfg();
    EXPECT_EQ(cfg.parallel_line, 0);
    EXPECT_EQ(cfg.align, 0);
    EXPECT_DOUBLE_EQ(cfg.plot_scale, 2000);
    EXPECT_DOUBLE_EQ(cfg.text_height, 1.75);
    EXPECT_EQ(cfg.major_label_layer, "MAJ_LBL");
    EXPECT_EQ(cfg.minor_label_layer, "MIN_LBL");
    EXPECT_EQ(cfg.major_contour_layer, "MAJ_CNT");
    EXPECT_EQ(cfg.minor_contour_layer, "MIN_CNT");
    EXPECT_EQ(cfg.unit, "mtr");
    EXPECT_EQ(cnt_label_cfg_text(cfg), text);
    expect_all_read();
}

TEST_F(StoredFields, BearingDistanceInput)
{
    const std::string text = one_text("inputbgd", "Orvik_survey_temp", "INPBGDRAD");
    inputbgd_cfg_rec cfg;
    inputbgd_cfg_parse(text, cfg);
    EXPECT_EQ(cfg.prompt_level, 1);
    EXPECT_EQ(cfg.prompt_text, 1);
    EXPECT_DOUBLE_EQ(cfg.level_text_height, 1.45);
    EXPECT_DOUBLE_EQ(cfg.plot_scale, 800);
    EXPECT_DOUBLE_EQ(cfg.text_height, 1.6);
    EXPECT_EQ(cfg.whole_number, 0);
    EXPECT_EQ(cfg.object_type, 2);
    EXPECT_EQ(cfg.level_layer, "RAD-LVL2");
    EXPECT_EQ(cfg.text_layer, "RAD-TXT2");
    EXPECT_EQ(inputbgd_cfg_text(cfg), text);
    expect_all_read();
}

TEST_F(StoredFields, BearingDistanceLabels)
{
    // The temp layer names BGD_TWO, while LABEL_BGD_LIST holds every layer used, comma separated
    // with a closing comma. lbgd_layers_used must return them in that stored order.
    EXPECT_EQ(one_text("selbgd", "Orvik_survey_temp", "LABEL_BGD"), "BGD_TWO");
    EXPECT_EQ(layer_texts("Orvik_survey_temp", "LABEL_BGD_LIST"),
              std::vector<std::string>{"BGD_TWO,BGD_LBL,"});
    EXPECT_EQ(lbgd_layers_used(), (std::vector<std::string>{"BGD_TWO", "BGD_LBL"}));
    // Each listed layer carries its own LABEL_BGD values text, read and written back separately.
    for (const char* layer : {"BGD_LBL", "BGD_TWO"}) {
        SCOPED_TRACE(layer);
        const std::vector<std::string> texts = layer_texts(layer, "LABEL_BGD");
        ASSERT_EQ(texts.size(), 1u);
        lbgd_values_rec v;
        ASSERT_TRUE(lbgd_values_parse(texts[0], v));
        // Only the plot scale differs between the two layers, 1500 against 600. A reader that took
        // one layer's text for the other fails here.
        EXPECT_DOUBLE_EQ(v.plot_scale, std::string(layer) == "BGD_LBL" ? 1500 : 600);
        EXPECT_DOUBLE_EQ(v.text_height, 1.25);
        EXPECT_DOUBLE_EQ(v.width_factor, 0.85);
        EXPECT_EQ(v.unit, "LINK");
        EXPECT_DOUBLE_EQ(v.spacing, 0.65);
        EXPECT_EQ(v.decimals, 2);
        EXPECT_EQ(v.tens_seconds, 1);
        EXPECT_EQ(v.spread_bearing, 1);
        EXPECT_DOUBLE_EQ(v.spread_factor, 2.125);
        EXPECT_EQ(v.table_on, 1);
        EXPECT_DOUBLE_EQ(v.table_x, 2500.25);
        EXPECT_DOUBLE_EQ(v.table_y, -310.5);
        EXPECT_EQ(v.table_row, 4);
        EXPECT_EQ(v.table_limit, 12);
        EXPECT_EQ(v.table_coords, 1);
        EXPECT_EQ(lbgd_values_text(v), texts[0]);
    }
    expect_all_read();
}

TEST_F(StoredFields, PilingPickAndAutomatic)
{
    // The pick settings sit on the layer that the temp layer names, PILE_X. As with the grid
    // labels, no parse result is checked.
    EXPECT_EQ(one_text("piling_pick", "Orvik_survey_temp", "PILE"), "PILE_X");
    const std::vector<std::string> texts = layer_texts("PILE_X", "PILE");
    ASSERT_EQ(texts.size(), 1u);
    pile_pick_cfg_rec pick;
    pile_pick_cfg_parse(texts[0], pick);
    EXPECT_DOUBLE_EQ(pick.scale, 200);
    EXPECT_DOUBLE_EQ(pick.text_height, 1.5);
    EXPECT_DOUBLE_EQ(pick.width_factor, 0.9);
    EXPECT_DOUBLE_EQ(pick.grid_rotation, 45);
    EXPECT_EQ(pick.lock_layer, 0);
    EXPECT_EQ(pick.block_file, "c:\\orvik\\blk\\Pile_Arrow.dwg");
    EXPECT_EQ(pile_pick_cfg_text(pick), texts[0]);

    // The automatic pile settings are a list of texts from a second drawing. pile_auto_cfg_entries
    // must rebuild that vector exactly, with the same count, order and bytes.
    const std::vector<std::string> entries = open_and_read("pile_auto", "Orvik_survey_temp", "PILE_AUTO");
    pile_auto_rec automatic;
    pile_auto_cfg_read(entries, automatic);
    EXPECT_EQ(automatic.ecc_layer, "PILE_E2");
    EXPECT_EQ(automatic.proposed_layer, "PROP_2");
    EXPECT_EQ(automatic.surveyed_layer, "SURV_2");
    EXPECT_EQ(automatic.block_file, "c:\\orvik\\blk\\Pile_Arrow.dwg");
    EXPECT_DOUBLE_EQ(automatic.scale, 250);
    EXPECT_DOUBLE_EQ(automatic.text_height, 1.6);
    EXPECT_DOUBLE_EQ(automatic.width_factor, 0.8);
    EXPECT_DOUBLE_EQ(automatic.grid_rotation, 90);
    EXPECT_EQ(automatic.object_position, 1);
    EXPECT_EQ(pile_auto_cfg_entries(automatic), entries);
    expect_all_read();
}

TEST_F(StoredFields, RoadCutting)
{
    // The temp layer names CUT_A, and the cutting settings are one text on that layer.
    EXPECT_EQ(one_text("sel_cutting", "Orvik_survey_temp", "CUTTING"), "CUT_A");
    const std::vector<std::string> texts = layer_texts("CUT_A", "CUTTING");
    ASSERT_EQ(texts.size(), 1u);
    cutting_cfg_rec cfg;
    cutting_cfg_parse(texts[0], cfg);
    EXPECT_DOUBLE_EQ(cfg.width, 12.75);
    EXPECT_DOUBLE_EQ(cfg.path, 2.25);
    EXPECT_EQ(cfg.auto_flag, 0);
    EXPECT_EQ(cutting_cfg_text(cfg), texts[0]);
    expect_all_read();
}

TEST_F(StoredFields, RouteCurve)
{
    // The route curve's settings sit on ROAD_A. tcurve_settings_parse reports the fields it could
    // not read through bad, so an empty bad means every field was taken.
    EXPECT_EQ(one_text("route_curve", "Orvik_survey_temp", "TCURVE"), "ROAD_A");
    const std::vector<std::string> texts = layer_texts("ROAD_A", "TCURVE");
    ASSERT_EQ(texts.size(), 1u);
    tcurve_work_rec w;
    std::vector<int> bad;
    tcurve_settings_parse(texts[0], w, bad);
    EXPECT_TRUE(bad.empty());
    EXPECT_DOUBLE_EQ(w.scale, 500);
    EXPECT_DOUBLE_EQ(w.rotation, 75);
    EXPECT_DOUBLE_EQ(w.text_height, 2);
    EXPECT_DOUBLE_EQ(w.text_width, 0.8);
    EXPECT_DOUBLE_EQ(w.table_x, 1100);
    EXPECT_DOUBLE_EQ(w.table_y, 1000);
    EXPECT_EQ(w.ip_name, "IP9");
    EXPECT_DOUBLE_EQ(w.ch_T1, 1000);
    EXPECT_DOUBLE_EQ(w.L1, 60);
    EXPECT_EQ(w.two_transitions, 1);
    EXPECT_DOUBLE_EQ(w.L2, 45);
    EXPECT_DOUBLE_EQ(w.R, 300);
    EXPECT_DOUBLE_EQ(w.min_chord, 3);
    EXPECT_DOUBLE_EQ(w.interval_t, 20);
    EXPECT_DOUBLE_EQ(w.interval_c, 10);
    EXPECT_EQ(w.print_flag, 0);
    EXPECT_EQ(w.ask_chords, 0);
    EXPECT_EQ(w.curve_length, 1);
    // The written text covers both the drawing settings and the curve's own values such as IP
    // name, lengths and radius, so all of them must reproduce the stored bytes.
    EXPECT_EQ(tcurve_settings_text(w), texts[0]);
    expect_all_read();
}

TEST_F(StoredFields, ThreeDPolylineLayers)
{
    // The text is a list of layer names that treedpoly_layers_parse splits into entries in stored
    // order. Writing those entries again must give the same text.
    const std::string text = one_text("treed_poly", "Orvik_survey_temp", "TREED_POLY");
    const std::vector<key_string_rec> layers = treedpoly_layers_parse(text);
    std::vector<std::string> names;
    for (const key_string_rec& layer : layers) names.push_back(layer.text);
    EXPECT_EQ(names, (std::vector<std::string>{"TREED_POLY", "HT_A", "HT-B2"}));
    EXPECT_EQ(treedpoly_layers_text(layers), text);
}

}  // namespace
