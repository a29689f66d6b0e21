// The fixture of the tests that drive the Kestrom plug-in: each test's own host
// session (HostFixture) with the plug-in loaded, and the small questions those
// tests ask of the drawing and of the test's home folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/drawing.h"
#include "drawing_queries.h"
#include "host_fixture.h"
#include "test_entities.h"

class KestromFixture : public HostFixture {
protected:
    // A test that needs more set-up with the plug-in loaded overrides SetUp and
    // calls this one first, under ASSERT_NO_FATAL_FAILURE.
    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(before_loading());
        ASSERT_TRUE(load_kestrom());
    }

    // What a test prepares before the plug-in loads and reads its settings (an
    // installation folder, the drawing's name); nothing by default.
    virtual void before_loading() {}

    // Model-space entities of the type that are not erased (on the layer, when
    // one is given), in drawing order.
    std::vector<const host::Entity*> live(const std::string& type, const std::string& layer = {})
    {
        return test_live_entities(drawing(), type, layer);
    }

    // How many model-space entities are not erased.
    size_t entity_count()
    {
        size_t n = 0;
        for (long id : drawing().model)
            if (const host::Entity* e = drawing().get(id); e && !e->erased) ++n;
        return n;
    }

    // A height POINT on "LEVELS", the layer the terrain commands take heights from.
    void make_point(double x, double y, double z) { ASSERT_TRUE(test_make_point("LEVELS", x, y, z)); }

    // The drawing in the test's home folder under the name, so that the files a
    // command names after it (DWGPREFIX, DWGNAME) are made there.
    void drawing_in_home(const std::string& name)
    {
        drawing().prefix = home() + "/";
        drawing().name = name;
    }

    // How often part occurs in text (a transcript, a file).
    static size_t count(const std::string& text, const std::string& part)
    {
        return queries::count(text, part);
    }
};
