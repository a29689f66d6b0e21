// The parts of the settings tables that do not depend on a command's record:
// writing and reading one value by its rule, splitting a stored comma list,
// naming a field that cannot be read, and the tile of a field.
#include "settings_table.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads.h"
#include "layers.h"
#include "messages.h"

namespace settings_detail {

namespace {

std::string number_text(double value)
{
    char text[64];
    // %g keeps rule bounds short in messages, e.g. 10 as "10" and 0.5 as "0.5".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The words of a rule for a number that breaks it (or is no number).
std::string number_why(const field_rule& rule, bool whole)
{
    // A range 0 to 10 reads "no whole number from 0 to 10" for an integer field, but "no number
    // from 0 up to 10" for a real, whose range excludes its high end.
    const char* kind = whole ? "no whole number" : "no number";
    switch (rule.rule) {
        case value_rule::size:
            return std::string(kind) + " above 0";
        case value_rule::non_negative:
            return std::string(kind) + " of 0 or more";
        case value_rule::range:
            return std::string(kind) + " from " + number_text(rule.low) + (whole ? " to " : " up to ") +
                   number_text(rule.high);
        default:
            return kind;
    }
}

bool number_passes(const field_rule& rule, double value, bool whole)
{
    // Infinities and NaN fail every rule, including those without a bound.
    if (!std::isfinite(value)) return false;
    switch (rule.rule) {
        case value_rule::size:
            return value > 0;
        case value_rule::non_negative:
            return value >= 0;
        case value_rule::range:
            // An integer may reach high, but a real must stay below it: range 0 to 360 accepts 360
            // as a whole number, not as a real.
            return value >= rule.low && (whole ? value <= rule.high : value < rule.high);
        default:
            // Rules without a numeric bound, such as flag and layer, accept any finite value.
            return true;
    }
}

bool fits(const field_rule& rule, const std::string& text)
{
    // A max_length of 0 means no length limit.
    return rule.max_length == 0 || text.size() <= rule.max_length;
}

bool read_number(const std::string& field, const field_rule& rule, bool whole, double& out, std::string& why)
{
    // A field that is too long counts as no number; the text is parsed only when str_is_number
    // gives 4.
    const bool number = fits(rule, field) && str_is_number(field) == 4;
    const double value = number ? std::strtod(field.c_str(), nullptr) : 0.0;
    // A whole field must hold an integral value within int, so the later cast cannot overflow;
    // "2.5" or "3e10" fails here.
    const bool whole_ok = !whole || (value == std::floor(value) && value >= INT_MIN && value <= INT_MAX);
    // A flag skips the rule check, so any whole number is taken for it.
    if (!number || !whole_ok || (rule.rule != value_rule::flag && !number_passes(rule, value, whole))) {
        why = "is " +
              (rule.rule == value_rule::flag ? std::string("no whole number") : number_why(rule, whole));
        return false;
    }
    // A flag is stored as 0 or 1: "5" becomes 1 and "0" stays 0.
    out = rule.rule == value_rule::flag ? (value != 0 ? 1 : 0) : value;
    return true;
}

}  // namespace

std::string write_real(double value, int decimals, real_writer writer)
{
    // A writer, when given, decides the whole text; decimals are then unused.
    if (writer) return writer(value);
    std::string text;
    comma_list_add(text, value, decimals);
    // Uses the formatting the comma list stores, so a value written here reads back as it is
    // saved.
    text.pop_back();  // the comma the list form adds
    return text;
}

std::string write_value(const value_ref& value, int decimals, real_writer writer)
{
    // The first of real, integer and text that is set decides; with none set the text is empty.
    if (value.real) return write_real(*value.real, decimals, writer);
    if (value.integer) return std::to_string(*value.integer);
    return value.text ? *value.text : std::string();
}

bool read_value(const std::string& field, const field_rule& rule, const value_ref& value, int decimals,
                real_writer writer, std::string& why)
{
    if (value.text) {
        // Text checks run in the order empty, length, layer name, and the first that fails sets
        // why.
        if (field.empty()) {
            why = "is empty";
            return false;
        }
        if (!fits(rule, field)) {
            why = "is longer than " + std::to_string(rule.max_length) + " characters";
            return false;
        }
        // Only fields whose rule is layer are checked as layer names.
        if (rule.rule == value_rule::layer && !layer_name_allowed(field.c_str(), 0)) {
            why = "is no layer name";
            return false;
        }
        *value.text = field;
        return true;
    }
    double number = 0;
    // value.integer chooses whole-number reading; otherwise the field is read as a real.
    if (!read_number(field, rule, value.integer != nullptr, number, why)) return false;
    // A real is checked as it will be stored again: 0.0004 for a size kept with
    // three decimals would come back as 0.000.
    if (value.real && rule.rule != value_rule::flag &&
        !number_passes(rule, std::strtod(write_real(number, decimals, writer).c_str(), nullptr), false)) {
        why = "is " + number_why(rule, false) + " at " + std::to_string(decimals) + " decimals";
        return false;
    }
    // Targets are written only after every check passes, so a refused field leaves the current
    // value in place.
    if (value.real) *value.real = number;
    if (value.integer) *value.integer = static_cast<int>(number);
    return true;
}

bool split_fields(const std::string& app, const std::string& text, size_t count, int whole_field,
                  bool closing_comma, std::vector<std::string>& fields)
{
    std::string body = text;
    // One trailing comma is dropped when the list form ends each value with one, so "a,b," splits
    // into two fields, not three.
    if (closing_comma && !body.empty() && body.back() == ',') body.pop_back();
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = body.find(',', start);
        // Empty text still gives one empty field, and adjacent commas give empty fields.
        fields.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The whole field takes the separators beyond the table's count, so that
    // a path holding commas reads back as it was written.
    if (whole_field >= 0 && fields.size() > count) {
        // Example: count 3, whole_field 1, text "a,b,c,d" splits into four fields; extra is 1, and
        // fields 1 and 2 merge to give "a", "b,c", "d". whole_field must lie below count for the
        // merge to stay within the fields.
        const size_t extra = fields.size() - count;
        const auto first = fields.begin() + whole_field;
        for (auto part = first + 1; part != first + 1 + static_cast<long>(extra); ++part)
            *first += "," + *part;
        fields.erase(first + 1, first + 1 + static_cast<long>(extra));
    }
    // Any other count is reported and false is returned; fields then hold what was split.
    if (fields.size() == count) return true;
    acutPrintf("\nThe stored %s settings hold %zu fields where %zu are kept; the defaults are used.",
               app.c_str(), fields.size(), count);
    return false;
}

void say_refused(const std::string& app, const std::string& where, const std::string& name,
                 const std::string& value, const std::string& why)
{
    // One line names the settings, the field's place and name, and the refused text in quotes,
    // followed by the reason read_value gave.
    acutPrintf("\nThe stored %s settings: %s (%s) \"%s\" %s; its default is kept.", app.c_str(),
               where.c_str(), name.c_str(), value.c_str(), why.c_str());
}

std::vector<std::pair<std::string, std::string>> keyed_entries(const std::vector<key_string_rec>& list)
{
    std::vector<std::pair<std::string, std::string>> entries;
    if (list.empty()) return entries;
    // A head without "=", or with no number after it, gives count 0 and so no entries.
    const size_t head = list[0].text.find('=');
    const long count =
        head == std::string::npos ? 0 : std::strtol(list[0].text.c_str() + head + 1, nullptr, 10);
    // The head is counted in n, so entries 1 to n-1 are read, within the list's size; e.g.
    // "INDEX=3" over five entries reads entries 1 and 2.
    for (long i = 1; i < count && i < static_cast<long>(list.size()); ++i) {
        const std::string& entry = list[static_cast<size_t>(i)].text;
        const size_t at = entry.find('=');
        // Entries without "=" are skipped; the split is at the first "=", so a value may hold
        // further "=".
        if (at != std::string::npos) entries.emplace_back(entry.substr(0, at), entry.substr(at + 1));
    }
    return entries;
}

dialog_tile make_tile(const std::string& key, const field_rule& rule, const value_ref& value, int shown)
{
    if (value.real) {
        switch (rule.rule) {
            case value_rule::size:
                // Size reals get the size tile, which keeps its own rule and words.
                return tile_size(key, *value.real, shown);
            case value_rule::non_negative:
            case value_rule::range:
                return tile_real_checked(
                    key, *value.real, shown, [rule](double v) { return number_passes(rule, v, false); },
                    rule.why.empty() ? "The value must be " + number_why(rule, false).substr(3) + "."
                                     : rule.why);
            default:
                return tile_real(key, *value.real, shown);
        }
    }
    if (value.integer) {
        switch (rule.rule) {
            case value_rule::flag:
                return tile_toggle(key, *value.integer);
            case value_rule::range:
                // A range without words of its own is a number of decimals.
                if (rule.why.empty())
                    return tile_decimals(key, *value.integer, static_cast<int>(rule.low),
                                         static_cast<int>(rule.high));
                return tile_integer_within(key, *value.integer, static_cast<int>(rule.low),
                                           static_cast<int>(rule.high), rule.why);
            default:
                return tile_integer(key, *value.integer);
        }
    }
    // Layer and whole texts get tiles limited by max_length; other texts also refuse a comma at
    // the tile.
    if (rule.rule == value_rule::layer) return tile_layer(key, *value.text, rule.max_length);
    if (rule.rule == value_rule::whole) return tile_text(key, *value.text, rule.max_length);
    // The list's separator would split the stored text: refused at the tile.
    const std::string why =
        rule.max_length == 0
            ? std::string("A comma cannot be kept in this setting.")
            : "The text takes at most " + std::to_string(rule.max_length) + " characters and no comma.";
    dialog_tile tile = tile_text_checked(
        key, *value.text, [](const std::string& text) { return text.find(',') == std::string::npos; }, why);
    // The limit is set after the tile is made, so the comma-checked tile also keeps the length
    // rule.
    tile.max_length = rule.max_length;
    return tile;
}

}  // namespace settings_detail

dialog_tile& settings_tile(std::vector<dialog_tile>& tiles, const std::string& key)
{
    // The first tile with the key is returned by reference, so the caller's changes land in the
    // table's tile list.
    for (dialog_tile& tile : tiles)
        if (tile.key == key) return tile;
    // A table's tile key asked for that it does not have is a fault of the command.
    std::abort();
}

void settings_save_failed(const std::string& layer)
{
    // Shows an alert with the message and the layer's name.
    msg_alert_two("Failed save cfg to layer", layer);
}
