// The tables of the bearing-distance engine.
#include "bgd_table.h"

#include "ads.h"
#include "angles.h"
#include "bgd_style.h"
#include "entity_makers.h"
#include "numbers.h"
#include "sysvar.h"

namespace {

// Table columns go on this layer; only the row number beside the leg uses the caller's layer.
constexpr const char* table_layer = "table";
// Row numbers above this start again at 1 (see bgd_table_row).
constexpr int table_row_max = 32760;
// Table texts read horizontally: the bearing 90, whatever the drawing's angles.
constexpr double table_text_rotation = 90;

// true when the text was made.
bool column_text(double x, const std::string& text)
{
    const bgd_style_rec& s = bgd_style_current;
    // Every column uses the table position's current y at z 0 and the installed text height, so a
    // row's texts line up until next_row moves the position.
    return text_make_cmd(point3d_rec{x, s.table_pos.y, 0}, s.text_height, table_text_rotation, table_layer,
                         text) == RTNORM;
}

void next_row()
{
    // Each row sits two text heights below the last: with an installed height of 1.3 the position
    // drops 2.6.
    bgd_style_current.table_pos.y -= 2 * bgd_style_current.text_height;
}

}  // namespace

int bgd_table_row(const point3d_rec&, const point3d_rec& p2, const point3d_rec& marker, double,
                  const std::string& layer, const std::string& bearing_text, double,
                  const std::string& distance_text)
{
    bgd_style_rec& s = bgd_style_current;
    // Column offsets are multiples of this: width factor 1 and height 1.3 put bearing, distance,
    // northing and easting at x plus 19.5, 37.7, 70.2 and 102.7.
    const double h = style_current_width_factor() * s.text_height;
    if (s.table_row > table_row_max) s.table_row = 1;
    s.table_new = 0;

    const std::string number = std::to_string(s.table_row);
    bool made = text_make_justified(4, marker, s.text_height, s.width_factor, 90, layer, number,
                                    s.entmake_mode) == RTNORM;

    const double x = s.table_pos.x;
    // The text is made before made is tested, so every later column is still drawn after one
    // fails.
    made = column_text(x, number) && made;
    made = column_text(x + 15 * h, bearing_text) && made;
    made = column_text(x + 29 * h, distance_text) && made;
    if (s.table_coords == 1) {
        made = column_text(x + 54 * h, rtos_decimal(p2.y, s.decimals)) && made;
        made = column_text(x + 79 * h, rtos_decimal(p2.x, s.decimals)) && made;
    }
    // The position and the row number advance even when a text of the row was refused.
    next_row();
    ++s.table_row;
    return made ? RTNORM : RTERROR;
}

int bgd_table_eng_style(const point3d_rec& p1, const point3d_rec& p2, const std::string& bearing_dms,
                        const std::string& distance_text, const std::string& column1,
                        const std::string& column2, int kind)
{
    const bgd_style_rec& s = bgd_style_current;
    std::string degrees, minutes, seconds;
    bearing_text_split(bearing_dms, degrees, minutes, seconds);
    const std::string bearing = degrees + "%%d" + minutes + "'" + seconds + "\"";
    const std::string distance = distance_text + s.distance_suffix;
    // Checked only after the texts are built; nothing is drawn and the table position does not
    // move.
    if (s.table_coords == 0 && s.eng_table == 0) {
        acutPrintf("\nSorry plot kord and eng style not select.");
        return 1;
    }
    const double h = style_current_width_factor() * s.text_height;
    const double x = s.table_pos.x;
    auto coordinates = [&](const point3d_rec& p) {
        column_text(x + 49 * h, rtos_decimal(p.y, s.decimals));
        column_text(x + 69 * h, rtos_decimal(p.x, s.decimals));
    };
    auto leg_row = [&](bool with_bearing) {
        column_text(x, column1);
        column_text(x + 4 * h, column2);
        if (with_bearing) column_text(x + 18 * h, bearing);
        column_text(x + 29 * h, distance);
        coordinates(p2);
        next_row();
    };
    // Kind 0 first writes a start row holding column1 and p1's coordinates, so the table moves
    // down two rows.
    if (kind == 0) {
        column_text(x, column1);
        coordinates(p1);
        next_row();
        leg_row(true);
        return 2;
    }
    leg_row(kind == 1);
    return RTNORM;
}
