// The settings tables: one table writes a command's stored text, reads it back
// (naming a field that cannot be read, one way for every command) and makes its
// dialog tiles; a path holding the list's separator reads back whole.
#include "settings_table.h"

#include <string>
#include <vector>

#include "host_fixture.h"
#include "pile_ecc.h"

namespace {

struct sample_rec {
    double scale = 1000.0;
    int decimals = 3;
    std::string layer = "LOTS";
    std::string path = "c:\\blk\\Arrow.dwg";
    int on = 1;
};

settings_table<sample_rec> sample_table(bool closing_comma = true)
{
    using field = settings_field<sample_rec>;
    return {"SAMPLE",
            {field("scale", &sample_rec::scale).stored(3).size().keyed("SCALE"),
             field("decimals", &sample_rec::decimals).range(0, 10).keyed("DECIMALS"),
             field("layer", &sample_rec::layer).layer().keyed("LAYER"),
             field("path", &sample_rec::path).whole().keyed("PATH"),
             field("on", &sample_rec::on).flag().keyed("ON")},
            closing_comma};
}

class SettingsTable : public HostFixture {};

TEST_F(SettingsTable, TheStoredTextAndItsReading)
{
    sample_rec rec;
    rec.scale = 250.5;
    EXPECT_EQ(settings_text(sample_table(), rec), "250.500,3,LOTS,c:\\blk\\Arrow.dwg,1,");
    EXPECT_EQ(settings_text(sample_table(false), rec), "250.500,3,LOTS,c:\\blk\\Arrow.dwg,1");
    sample_rec read;
    EXPECT_TRUE(settings_read(sample_table(), "250.500,3,LOTS,c:\\blk\\Arrow.dwg,1,", read));
    EXPECT_DOUBLE_EQ(read.scale, 250.5);
    EXPECT_TRUE(settings_read(sample_table(false), "500.000,2,ROADS,x.dwg,0", read));
    EXPECT_DOUBLE_EQ(read.scale, 500);
    EXPECT_EQ(read.decimals, 2);
    EXPECT_EQ(read.layer, "ROADS");
    EXPECT_EQ(read.path, "x.dwg");
    EXPECT_EQ(read.on, 0);
}

// The path is the table's whole field: the separators beyond the table's count
// are its own, so it reads back as it was written, before or after other fields.
TEST_F(SettingsTable, APathHoldingTheSeparatorReadsBackWhole)
{
    for (const char* path : {"c:\\blk\\a,b\\Pile_Arrow.dwg", "c:\\x,,y\\,z.dwg", ",lead.dwg", "trail.dwg,"}) {
        SCOPED_TRACE(path);
        sample_rec rec;
        rec.path = path;
        rec.decimals = 5;
        for (bool closing : {true, false}) {
            sample_rec read;
            ASSERT_TRUE(
                settings_read(sample_table(closing), settings_text(sample_table(closing), rec), read));
            EXPECT_EQ(read.path, path);
            EXPECT_EQ(read.decimals, 5);
            EXPECT_EQ(read.on, 1);
        }
    }
    // The pile arrow's path, through the command's own writer and reader.
    pile_pick_cfg_rec pick = pile_pick_defaults();
    pick.block_file = "c:\\Program Files\\blk\\a,b\\Pile_Arrow.dwg";
    pick.scale = 200;
    const std::string text = pile_pick_cfg_text(pick);
    EXPECT_EQ(text, "200.000,1.300,1.000,0.000000,1,c:\\Program Files\\blk\\a,b\\Pile_Arrow.dwg,");
    pile_pick_cfg_rec read = pile_pick_defaults();
    pile_pick_cfg_parse(text, read);
    EXPECT_EQ(read.block_file, pick.block_file);
    EXPECT_DOUBLE_EQ(read.scale, 200);
}

// A field that cannot be read keeps its value and is named, one way for every
// command; a text with another number of fields is not used at all.
TEST_F(SettingsTable, AFieldThatCannotBeReadIsNamedAndKeepsItsValue)
{
    struct Case {
        const char* text;
        const char* said;
    } cases[] = {
        {"0.000,3,LOTS,a.dwg,1,", "field 1 (scale) \"0.000\" is no number above 0"},
        {"abc,3,LOTS,a.dwg,1,", "field 1 (scale) \"abc\" is no number above 0"},
        {"500.000,11,LOTS,a.dwg,1,", "field 2 (decimals) \"11\" is no whole number from 0 to 10"},
        {"500.000,2.5,LOTS,a.dwg,1,", "field 2 (decimals) \"2.5\" is no whole number from 0 to 10"},
        {"500.000,3,BAD*NAME,a.dwg,1,", "field 3 (layer) \"BAD*NAME\" is no layer name"},
        {"500.000,3,,a.dwg,1,", "field 3 (layer) \"\" is empty"},
        {"500.000,3,LOTS,a.dwg,x,", "field 5 (on) \"x\" is no whole number"},
        // A size that would be stored as 0.000 is no size.
        {"0.0004,3,LOTS,a.dwg,1,", "field 1 (scale) \"0.0004\" is no number above 0 at 3 decimals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        session().transcript().clear();
        sample_rec rec;
        std::vector<int> bad;
        EXPECT_TRUE(settings_read(sample_table(), c.text, rec, &bad));
        EXPECT_EQ(bad.size(), 1u);
        EXPECT_NE(session().transcript().text().find(std::string("The stored SAMPLE settings: ") + c.said +
                                                     "; its default is kept."),
                  std::string::npos)
            << session().transcript().text();
        // The others are taken.
        EXPECT_EQ(rec.path, "a.dwg");
    }
    session().transcript().clear();
    sample_rec rec;
    rec.scale = 7;
    EXPECT_FALSE(settings_read(sample_table(), "aa", rec));
    EXPECT_FALSE(settings_read(sample_table(false), "1,2,3", rec));
    EXPECT_DOUBLE_EQ(rec.scale, 7);
    EXPECT_NE(session().transcript().text().find(
                  "The stored SAMPLE settings hold 1 fields where 5 are kept; the defaults are used."),
              std::string::npos)
        << session().transcript().text();
}

TEST_F(SettingsTable, TheKeyValueList)
{
    sample_rec rec;
    rec.path = "c:\\a=b,c\\x.dwg";
    const std::vector<key_string_rec> list = settings_entries(sample_table(), rec);
    std::vector<std::string> texts;
    for (const key_string_rec& entry : list) texts.push_back(entry.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"INDEX=6", "SCALE=1000.000", "DECIMALS=3", "LAYER=LOTS",
                                               "PATH=c:\\a=b,c\\x.dwg", "ON=1"}));
    sample_rec read;
    read.path.clear();
    settings_read_entries(sample_table(), list, read);
    EXPECT_EQ(read.path, rec.path);
    // Keys in any case; unknown keys skipped; entries past the count unread; a
    // value that does not read named.
    std::vector<key_string_rec> other;
    for (const char* entry : {"index=4", "decimals=7", "COLOUR=3", "scale=-1", "LAYER=NEVER"})
        key_string_push(other, 0, entry);
    session().transcript().clear();
    settings_read_entries(sample_table(), other, read);
    EXPECT_EQ(read.decimals, 7);
    EXPECT_DOUBLE_EQ(read.scale, 1000);
    EXPECT_EQ(read.layer, "LOTS");
    EXPECT_NE(session().transcript().text().find("The stored SAMPLE settings: entry scale (scale) \"-1\" is "
                                                 "no number above 0; its default is kept."),
              std::string::npos)
        << session().transcript().text();
}

}  // namespace
