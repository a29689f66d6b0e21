// PICTURE of a drawing that ezdxf writes with texts, points, a DIMENSION, an
// ELLIPSE, an MTEXT and two SPLINEs (one by its control points, one through
// fit points), as PNG and as PDF (turned into pixels by poppler's pdftoppm).
// Where each entity lies comes from ezdxf: its extents, points on its curves,
// the lines of the dimension's block. The pictures have ink there, and none
// between a text and the point after it (a PDF once drew a line from where a
// text ended to each point).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/dxf_commands.h"
#include "host_fixture.h"
#include "outside_readers.h"

namespace {

namespace fs = std::filesystem;

// The drawing, and where ezdxf says its entities lie: "box|NAME|x1|y1|x2|y2"
// for extents, "at|NAME|x|y" for points on an entity.
const char* kMakeDrawing = R"(import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.new('R2010', setup=True)
msp = doc.modelspace()
def box(name, entities):
    b = bbox.extents(entities)
    print('box', name, b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y, sep='|')
def at(name, p):
    print('at', name, p[0], p[1], sep='|')
for text, x, px in (('STN 1', 10, 30), ('STN 2', 40, 60)):
    t = msp.add_text(text, dxfattribs={'height': 2.0, 'insert': (x, 10)})
    box(text, [t])
    msp.add_point((px, 10))
    at('point ' + text, (px, 10))
dim = msp.add_linear_dim(base=(10, 40), p1=(10, 30), p2=(60, 30), override={'dimtxt': 3, 'dimasz': 2})
dim.render()
block = dim.dimension.get_geometry_block()
for line in block.query('LINE'):
    a, b = line.dxf.start, line.dxf.end
    at('dimension line', ((a.x + b.x) / 2, (a.y + b.y) / 2))
box('dimension text', list(block.query('MTEXT')))
ellipse = msp.add_ellipse((90, 20), major_axis=(15, 0), ratio=0.5)
for p in ellipse.vertices(list(ellipse.params(12))):
    at('ellipse', p)
mtext = msp.add_mtext('First line\\PSecond line', dxfattribs={'char_height': 2.5, 'insert': (10, 70), 'attachment_point': 1})
spline = msp.add_open_spline([(70, 50), (80, 65), (95, 45), (110, 60)], degree=3)
for p in spline.construction_tool().approximate(segments=12):
    at('spline', p)
through = msp.add_spline([(70, 75), (85, 78), (100, 72), (115, 77)])
for p in through.fit_points:
    at('fit spline', p)
if len(sys.argv) > 2:
    msp.add_xline((0, 0), (1, 1))
doc.saveas(sys.argv[1])
)";

struct Box {
    double x1, y1, x2, y2;
};

// Where the drawing's units fall in an image of the window (0, 0)-(130, 80).
struct View {
    double pixels_per_unit;
    int column(double x) const { return static_cast<int>(std::lround(x * pixels_per_unit)); }
    int row(double y) const { return static_cast<int>(std::lround((80 - y) * pixels_per_unit)); }
};

bool inked(const host::PixelColour& c)
{
    return c.red + c.green + c.blue < 600;
}

class PictureKinds : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        if (!host::picture_supported()) GTEST_SKIP() << "the host was built without cairo";
    }

    // Writes the drawing with ezdxf and reads where its entities lie.
    void make_drawing(const std::string& file, bool with_xline = false)
    {
        std::vector<std::string> args = {file};
        if (with_xline) args.push_back("xline");
        std::string output;
        ASSERT_EQ(outside::run_ezdxf_script(kMakeDrawing, args, output), 0) << output;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("box|", 0) != 0 && line.rfind("at|", 0) != 0) continue;  // ezdxf's own notes
            std::vector<std::string> fields;
            std::istringstream in(line);
            for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
            ASSERT_GE(fields.size(), 4u) << line;
            std::vector<double> numbers;
            for (size_t i = 2; i < fields.size(); ++i) numbers.push_back(std::stod(fields[i]));
            if (fields[0] == "box") {
                ASSERT_EQ(numbers.size(), 4u) << line;
                boxes[fields[1]] = {numbers[0], numbers[1], numbers[2], numbers[3]};
            } else {
                points[fields[1]].push_back({numbers[0], numbers[1], 0});
            }
        }
    }

    // Ink within `reach` pixels of the point.
    static bool ink_near(const host::PixelImage& image, const View& view, const host::Point3& p, int reach)
    {
        for (int y = view.row(p.y) - reach; y <= view.row(p.y) + reach; ++y)
            for (int x = view.column(p.x) - reach; x <= view.column(p.x) + reach; ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height && inked(image.at(x, y)))
                    return true;
        return false;
    }
    // The inked pixels within the box.
    static int ink_in(const host::PixelImage& image, const View& view, const Box& box)
    {
        int inked_pixels = 0;
        for (int y = view.row(box.y2); y <= view.row(box.y1); ++y)
            for (int x = view.column(box.x1); x <= view.column(box.x2); ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height && inked(image.at(x, y)))
                    ++inked_pixels;
        return inked_pixels;
    }

    void expect_everything_drawn(const host::PixelImage& image, const View& view, const std::string& kind)
    {
        SCOPED_TRACE(kind);
        const int reach = std::max(2, static_cast<int>(view.pixels_per_unit / 4));
        for (const char* curve : {"ellipse", "spline", "fit spline", "dimension line"}) {
            ASSERT_FALSE(points[curve].empty()) << curve;
            for (const host::Point3& p : points[curve])
                EXPECT_TRUE(ink_near(image, view, p, reach)) << curve << " at " << p.x << "," << p.y;
        }
        for (const char* name : {"STN 1", "STN 2", "dimension text"})
            EXPECT_GT(ink_in(image, view, boxes[name]), 0) << name;
        // Both lines of the MTEXT, attached at its top left (10, 70): the first
        // as high as the text below that point, the next 5/3 of the height lower.
        const double height = 2.5, spacing = 5.0 / 3.0 * height;
        const Box first{10, 70 - height, 10 + 10 * height, 70};
        const Box second{10, first.y1 - spacing, 10 + 11 * height, first.y2 - spacing};
        EXPECT_GT(ink_in(image, view, first), 0) << "first line";
        EXPECT_GT(ink_in(image, view, second), 0) << "second line";
        EXPECT_EQ(ink_in(image, view, {10, 50, 40, second.y1 - 1}), 0) << "nothing below the second line";
        for (const char* text : {"STN 1", "STN 2"}) {
            const host::Point3 point = points[std::string("point ") + text].front();
            EXPECT_TRUE(ink_near(image, view, point, reach)) << "the point after " << text;
            // Nothing from the text's end (by ezdxf's font or the host's, 0.8
            // of the height a letter) to the point, across the text's height.
            const double text_end = std::max(boxes[text].x2, boxes[text].x1 + 5 * 1.6);
            EXPECT_EQ(ink_in(image, view, {text_end + 0.5, 9.0, point.x - 0.6, 12.0}), 0)
                << "ink between " << text << " and its point";
        }
    }

    std::map<std::string, Box> boxes;
    std::map<std::string, std::vector<host::Point3>> points;
};

TEST_F(PictureKinds, APngAndAPdfShowEveryKindWhereItLies)
{
    const std::string dxf = home() + "/kinds.dxf";
    make_drawing(dxf);
    const std::string png = home() + "/kinds.png", pdf = home() + "/kinds.pdf";
    const std::string out =
        run("OPEN " + dxf + "\nPICTURE " + png + " 0,0 130,80\nPICTURE " + pdf + " 0,0 130,80\n");
    EXPECT_NE(out.find("Picture written to \"" + png + "\".\nCommand:"), std::string::npos) << out;
    EXPECT_NE(out.find("Picture written to \"" + pdf + "\"."), std::string::npos) << out;
    EXPECT_EQ(out.find("leaves out"), std::string::npos) << out;

    host::PixelImage image;
    ASSERT_TRUE(host::read_picture_pixels(png, image));
    EXPECT_EQ(image.width, 1600);
    expect_everything_drawn(image, View{1600.0 / 130}, "PNG");

    // The PDF's page is 842 points wide: at 144 pixels an inch, 1684 pixels.
    std::string output;
    ASSERT_EQ(outside::run_tool("pdftoppm -v", output), 0) << "pdftoppm is needed (poppler-utils)";
    ASSERT_EQ(
        outside::run_tool("pdftoppm -png -r 144 -singlefile '" + pdf + "' '" + home() + "/from-pdf'", output),
        0)
        << output;
    ASSERT_TRUE(host::read_picture_pixels(home() + "/from-pdf.png", image));
    EXPECT_EQ(image.width, 1684);
    expect_everything_drawn(image, View{1684.0 / 130}, "PDF");
}

// A kind the picture cannot draw (an XLINE, endless) is named, after the
// picture is written.
TEST_F(PictureKinds, AKindLeftOutIsNamed)
{
    const std::string dxf = home() + "/xline.dxf";
    make_drawing(dxf, true);
    const std::string png = home() + "/xline.png";
    const std::string out = run("OPEN " + dxf + "\nPICTURE " + png + "\n");
    EXPECT_NE(
        out.find("Picture written to \"" + png + "\".\nThe picture leaves out what it cannot draw: 1 XLINE."),
        std::string::npos)
        << out;
    EXPECT_EQ(session().failures(), 0);
}

}  // namespace
