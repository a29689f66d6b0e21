// The drawing database on its own, linked with nothing else of the host: a
// drawing made in memory, entities made and refused by its rules, and a
// selection by filter and window over them.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "db/entities.h"
#include "db/notices.h"
#include "db/resbuf_convert.h"
#include "db/selection.h"

namespace {

using host::Group;

class DatabaseAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each notice is appended to heard_, and the listener that was set before is kept so
        // TearDown can put it back.
        previous_ = host::set_notice_listener([this](const std::string& message) { heard_ += message; });
    }
    void TearDown() override { host::set_notice_listener(previous_); }

    long make(const std::string& type, std::vector<Group> groups)
    {
        long id = 0;
        // The id stays 0 unless entity_make returns RTNORM, so a return of 0 means the entity was
        // refused; the tests check for exactly that.
        return host::entity_make(drawing_, type, std::move(groups), {}, &id) == RTNORM ? id : 0;
    }
    long line(const char* layer, host::Point3 a, host::Point3 b)
    {
        return make("LINE", {Group::of_text(8, layer), Group::of_point(10, a), Group::of_point(11, b)});
    }
    std::vector<long> selected(const std::vector<Group>& filter_groups, bool visible_only)
    {
        // The filter groups go through a resbuf chain and parse_filter, and the chain is freed
        // once it has been parsed.
        resbuf* list = host::rb_chain(filter_groups);
        const std::optional<host::Filter> filter = host::parse_filter(list);
        host::free_chain(list);
        EXPECT_TRUE(filter.has_value());
        host::SelectionCandidates candidates{drawing_, filter ? &*filter : nullptr, visible_only};
        return candidates.all();
    }

    host::Drawing drawing_;
    std::string heard_;

private:
    host::NoticeListener previous_;
};

TEST_F(DatabaseAlone, EntitiesAreMadeOnTheirLayersAndANumberThatIsNoFiniteValueIsRefused)
{
    const long a = line("TREE1", {0, 0, 0}, {10, 0, 0});
    const long b = line("ROAD", {0, 5, 0}, {10, 5, 0});
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // The layer is made as "TREE1" but found as "tree1", so the lookup passes whatever the case.
    EXPECT_NE(drawing_.find_record("LAYER", "tree1"), 0) << "the layer is made with the entity";

    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(line("TREE1", {0, 0, 0}, {inf, 0, 0}), 0);
    EXPECT_EQ(heard_, "\nThe LINE is not made: its point 11 (inf,0,0) is no finite value.");
    // A size of 2 shows that the refused line left nothing in the model.
    EXPECT_EQ(drawing_.model.size(), 2u);
}

TEST_F(DatabaseAlone, ASelectionTakesWhatTheFilterAndTheWindowPass)
{
    const long tree = line("TREE1", {0, 0, 0}, {10, 0, 0});
    const long road = line("ROAD", {0, 5, 0}, {10, 5, 0});
    const long far_tree = line("tree_2", {100, 100, 0}, {110, 100, 0});
    const long circle =
        make("CIRCLE", {Group::of_text(8, "TREE3"), Group::of_point(10, {5, 2, 0}), Group::of_real(40, 1)});
    // "TREE#" takes TREE1 and TREE3, and "tree_?" takes tree_2, so only ROAD is left out.
    EXPECT_EQ(selected({Group::of_text(8, "TREE#,tree_?")}, true),
              (std::vector<long>{tree, far_tree, circle}));
    EXPECT_EQ(selected({Group::of_text(0, "LINE"), Group::of_text(8, "~ROAD")}, true),
              (std::vector<long>{tree, far_tree}));

    host::SelectionCandidates all{drawing_, nullptr, true};
    // With true, the far line at x 100 lies outside and is left out.
    EXPECT_EQ(all.window({-1, -1, 11, 6}, true), (std::vector<long>{tree, road, circle}));
    // With false, entities that cross the window are taken as well: the line along y 0, and the
    // circle about (5,2) of radius 1, whose lowest point is at y 1.
    EXPECT_EQ(all.window({4, -1, 6, 1}, false), (std::vector<long>{tree, circle}));
}

}  // namespace
