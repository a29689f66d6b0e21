// The Layer command and the selection filter answering the same for every
// pattern, and the Layer command finishing at once on a pattern whose every
// split at every star would take hours.
#include <set>
#include <string>
#include <vector>

#include "db_test.h"

namespace {

const std::string kSixtyA(60, 'a');
const std::string kFiftyNineAThenB = std::string(59, 'a') + "b";
const std::string kNineStars = "*a*a*a*a*a*a*a*a*a*b";

class LayerAndFilter : public DbTest {
protected:
    // The layers that a filter on group 8 selects (one POINT on each layer).
    std::set<std::string> selected_layers(const std::string& pattern)
    {
        ads_name ss = {0, 0};
        resbuf* filter = acutBuildList(8, pattern.c_str(), 0);
        const int status = acedSSGet("X", nullptr, nullptr, filter, ss);
        acutRelRb(filter);
        std::set<std::string> layers;
        if (status != RTNORM) return layers;
        long length = 0;
        acedSSLength(ss, &length);
        for (long i = 0; i < length; ++i) {
            ads_name e;
            acedSSName(ss, i, e);
            layers.insert(drawing().get(e[0])->layer());
        }
        acedSSFree(ss);
        return layers;
    }
    // The layers that the Layer command's "off" turns off (all are on before).
    std::set<std::string> layers_turned_off(const std::string& pattern)
    {
        run("(command \"Layer\" \"on\" \"*\" \"\")\n");
        run("(command \"Layer\" \"off\" \"" + pattern + "\" \"\")\n");
        std::set<std::string> off;
        for (long id : drawing().tables["LAYER"]) {
            const host::Entity* layer = drawing().get(id);
            const host::Group* colour = layer ? layer->find(62) : nullptr;
            if (colour && colour->integer < 0) off.insert(layer->text(2));
        }
        return off;
    }
};

TEST_F(LayerAndFilter, TheLayerCommandAndTheFilterMatchTheSameLayers)
{
    const std::vector<std::string> names = {"A1",     "B2",  "C2",    "TREE1",         "tree_2",
                                            "ARAS-P", "LOT", kSixtyA, kFiftyNineAThenB};
    for (const std::string& name : names) point(name.c_str(), 1, 1);
    const std::vector<std::pair<std::string, std::set<std::string>>> cases = {
        {"A#", {"A1"}},
        {"[AB]?", {"A1", "B2"}},
        {"TREE*", {"TREE1", "tree_2"}},
        {"@@@@.@", {"ARAS-P"}},
        {"lot,C#", {"LOT", "C2"}},
        {"~*a*", {"0", "B2", "C2", "TREE1", "tree_2", "LOT"}},
        {kNineStars, {kFiftyNineAThenB}},
    };
    for (const auto& [pattern, layers] : cases) {
        std::set<std::string> filtered = selected_layers(pattern);
        filtered.erase("0");  // no entity stands on layer 0; the command may still match it
        std::set<std::string> expected = layers;
        expected.erase("0");
        EXPECT_EQ(filtered, expected) << pattern;
        EXPECT_EQ(layers_turned_off(pattern), layers) << pattern;
    }
}

TEST_F(LayerAndFilter, TheLayerCommandFinishesOnAPatternOfManyStars)
{
    point(kSixtyA.c_str(), 0, 0);
    const std::string shown = run("(command \"Layer\" \"thaw\" \"" + kNineStars + "\" \"\")\n");
    EXPECT_NE(shown.find("No layer matches \"" + kNineStars + "\"."), std::string::npos) << shown;
}

}  // namespace
