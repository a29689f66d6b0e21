// A command's stored settings as one table: each field names the record's
// value, its kind (a real with its stored decimals, a whole number, a text),
// what a value must be to be taken, and the dialog tile that shows it. The
// table alone writes the stored text, reads it back, and makes the tiles, so
// that the three always agree.
//
// The two stored forms of the settings store:
//   comma list  each value followed by a comma (or, for some commands, with
//               commas only between the values): reals "%.<decimals>f",
//               whole numbers "%d", texts as they are
//   KEY=VALUE   entry 0 "INDEX=<number of entries>", then "<key>=<value>",
//               reals in decimal mode with their decimals
//
// A text field may hold the list's separator only when it is the table's one
// "whole" field (a file path): the reader gives that field every separator
// beyond the table's count, so it reads back whole, and texts stored before
// keep reading as they did. Any other text field refuses a comma at its tile.
//
// Reading takes each field that reads as its kind and passes its rule; a field
// that does not keeps the value the record had (its default), and is named on
// the command line, one way for every command:
//   The stored LOT_NUMBER settings: field 3 (text height) "abc" is no number above 0; its default is kept.
// A comma list with another number of fields is not used at all, and said so.
//
// Example:
//   const settings_table<lot_cfg> table{"LOT_NUMBER", {
//       settings_field<lot_cfg>("scale", &lot_cfg::scale).stored(3).size().tile("t_scale"),
//       settings_field<lot_cfg>("layer", &lot_cfg::layer).layer().tile("t_layer", 255)}};
//   std::string text = settings_text(table, cfg);
//   settings_read(table, text, cfg);
//   def.tiles = settings_tiles(table, edit, luprec);
#pragma once

#include <strings.h>

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "dialog_conventions.h"
#include "numbers.h"
#include "settings_store.h"

// What a stored or typed value must be.
enum class value_rule {
    any,           // any number (a real, a whole number), any text
    size,          // a number above 0
    non_negative,  // a number of 0 or more
    range,         // reals low <= v < high; whole numbers low <= v <= high
    flag,          // a whole number: 0, or 1 for any other
    layer,         // a layer name (the layer-name check, no "*")
    whole,         // a text that may hold the separator (see above)
};

// The rule of one field, apart from the record it belongs to.
struct field_rule {
    value_rule rule = value_rule::any;
    double low = 0, high = 0;  // range
    size_t max_length = 0;     // the longest text a tile or a stored field takes; 0 for any
    std::string why;           // a range's words, said when a tile refuses a value
};

// A real's stored text: "%.<decimals>f", or the field's own way of writing it.
using real_writer = std::string (*)(double value);

template <typename Rec>
struct settings_field {
    using member = std::variant<double Rec::*, int Rec::*, std::string Rec::*, int& (*)(Rec&)>;

    settings_field(std::string name_, member value_) : name(std::move(name_)), value(value_) {}

    // The stored decimals of a real.
    settings_field& stored(int decimals_)
    {
        decimals = decimals_;
        return *this;
    }
    settings_field& written_by(real_writer writer_)
    {
        writer = writer_;
        return *this;
    }
    settings_field& size() { return with(value_rule::size); }
    settings_field& non_negative() { return with(value_rule::non_negative); }
    settings_field& flag() { return with(value_rule::flag); }
    settings_field& layer() { return with(value_rule::layer); }
    settings_field& whole() { return with(value_rule::whole); }
    settings_field& range(double low, double high, std::string why = {})
    {
        with(value_rule::range);
        rule.low = low;
        rule.high = high;
        rule.why = std::move(why);
        return *this;
    }
    settings_field& longest(size_t length)
    {
        rule.max_length = length;
        return *this;
    }
    // The KEY=VALUE list's key of the field.
    settings_field& keyed(std::string key_)
    {
        key = std::move(key_);
        return *this;
    }
    // The dialog tile that shows the field one to one, with its decimals
    // (reals; -1 for the drawing's LUPREC) and the longest text it takes.
    settings_field& tile(std::string key_, int shown_ = -1)
    {
        tile_key = std::move(key_);
        shown = shown_;
        return *this;
    }

    std::string name;  // said when a stored value cannot be taken
    member value;
    int decimals = 3;
    real_writer writer = nullptr;
    field_rule rule;
    std::string key;
    std::string tile_key;
    int shown = -1;

private:
    settings_field& with(value_rule r)
    {
        rule.rule = r;
        return *this;
    }
};

template <typename Rec>
struct settings_table {
    std::string app;  // the application the settings are stored under
    std::vector<settings_field<Rec>> fields;
    // A comma list: true when every value is followed by a comma, false when
    // commas stand only between the values.
    bool closing_comma = true;
};

// ---- the parts that do not depend on the record ---------------------------

namespace settings_detail {

// One value of a record, whatever its kind.
struct value_ref {
    double* real = nullptr;
    int* integer = nullptr;
    std::string* text = nullptr;
};

std::string write_real(double value, int decimals, real_writer writer);
std::string write_value(const value_ref& value, int decimals, real_writer writer);
// Reads one stored field into the value; false (the value untouched) with the
// words that say why, when it is not of its kind or breaks its rule.
bool read_value(const std::string& field, const field_rule& rule, const value_ref& value, int decimals,
                real_writer writer, std::string& why);
// The comma list's fields: count of them, the whole field (or -1) taking any
// further separators. False, after saying so, when the list has another count.
bool split_fields(const std::string& app, const std::string& text, size_t count, int whole_field,
                  bool closing_comma, std::vector<std::string>& fields);
void say_refused(const std::string& app, const std::string& where, const std::string& name,
                 const std::string& value, const std::string& why);
// The KEY=VALUE entries that count (entry 0 gives their number), split at the
// first "=".
std::vector<std::pair<std::string, std::string>> keyed_entries(const std::vector<key_string_rec>& list);
dialog_tile make_tile(const std::string& key, const field_rule& rule, const value_ref& value, int shown);

template <typename Rec>
value_ref value_of(const settings_field<Rec>& field, Rec& rec)
{
    value_ref ref;
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, double Rec::*>) ref.real = &(rec.*member);
            if constexpr (std::is_same_v<M, int Rec::*>) ref.integer = &(rec.*member);
            if constexpr (std::is_same_v<M, std::string Rec::*>) ref.text = &(rec.*member);
            if constexpr (std::is_same_v<M, int& (*)(Rec&)>) ref.integer = &member(rec);
        },
        field.value);
    return ref;
}

template <typename Rec>
int whole_field(const settings_table<Rec>& table)
{
    for (size_t i = 0; i < table.fields.size(); ++i)
        if (table.fields[i].rule.rule == value_rule::whole) return static_cast<int>(i);
    return -1;
}

}  // namespace settings_detail

// ---- the comma list --------------------------------------------------------

// The stored text of the record.
template <typename Rec>
std::string settings_text(const settings_table<Rec>& table, const Rec& rec)
{
    std::string text;
    Rec& values = const_cast<Rec&>(rec);  // read only: the references are only read
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const settings_field<Rec>& field = table.fields[i];
        if (i > 0 && !table.closing_comma) text += ",";
        text += settings_detail::write_value(settings_detail::value_of(field, values), field.decimals,
                                             field.writer);
        if (table.closing_comma) text += ",";
    }
    return text;
}

// Reads a stored text over the record: every field that reads is taken, one
// that does not is named (and its number added to bad_fields) and keeps its
// value. False, after saying so, when the text has another number of fields
// (the record is then untouched); true otherwise.
template <typename Rec>
bool settings_read(const settings_table<Rec>& table, const std::string& text, Rec& rec,
                   std::vector<int>* bad_fields = nullptr)
{
    std::vector<std::string> parts;
    if (!settings_detail::split_fields(table.app, text, table.fields.size(),
                                       settings_detail::whole_field(table), table.closing_comma, parts))
        return false;
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const settings_field<Rec>& field = table.fields[i];
        std::string why;
        if (settings_detail::read_value(parts[i], field.rule, settings_detail::value_of(field, rec),
                                        field.decimals, field.writer, why))
            continue;
        settings_detail::say_refused(table.app, "field " + std::to_string(i + 1), field.name, parts[i], why);
        if (bad_fields) bad_fields->push_back(static_cast<int>(i) + 1);
    }
    return true;
}

// ---- the KEY=VALUE list ----------------------------------------------------

template <typename Rec>
std::vector<key_string_rec> settings_entries(const settings_table<Rec>& table, const Rec& rec)
{
    std::vector<key_string_rec> list;
    key_string_push_format(0, "INDEX=", nullptr, 0, static_cast<int>(table.fields.size()) + 1, 3, list);
    for (const settings_field<Rec>& field : table.fields) {
        const settings_detail::value_ref value = settings_detail::value_of(field, const_cast<Rec&>(rec));
        // Reals in decimal mode, as the store's list entries are written.
        const std::string written = value.real ? rtos_decimal(*value.real, field.decimals)
                                               : settings_detail::write_value(value, field.decimals, nullptr);
        key_string_push(list, 0, (field.key + "=" + written).c_str());
    }
    return list;
}

// Reads a KEY=VALUE list over the record: each key it knows (without regard to
// case) is read as its field; other keys are skipped; a value that does not
// read is named and the field keeps its value.
template <typename Rec>
void settings_read_entries(const settings_table<Rec>& table, const std::vector<key_string_rec>& list,
                           Rec& rec)
{
    for (const auto& [key, value] : settings_detail::keyed_entries(list))
        for (const settings_field<Rec>& field : table.fields) {
            if (strcasecmp(field.key.c_str(), key.c_str()) != 0) continue;
            std::string why;
            if (!settings_detail::read_value(value, field.rule, settings_detail::value_of(field, rec),
                                             field.decimals, field.writer, why))
                settings_detail::say_refused(table.app, "entry " + key, field.name, value, why);
        }
}

// ---- the dialog ------------------------------------------------------------

// The tiles of the fields that have one, bound to the record the dialog edits:
// sizes refuse 0 and less, ranges what lies outside, layer names what the
// layer-name check refuses, texts a comma (but the whole field), all by the
// dialog conventions. Reals show the field's decimals, or `luprec`.
template <typename Rec>
std::vector<dialog_tile> settings_tiles(const settings_table<Rec>& table, Rec& edit, int luprec)
{
    std::vector<dialog_tile> tiles;
    for (const settings_field<Rec>& field : table.fields) {
        if (field.tile_key.empty()) continue;
        tiles.push_back(settings_detail::make_tile(field.tile_key, field.rule,
                                                   settings_detail::value_of(field, edit),
                                                   field.shown < 0 ? luprec : field.shown));
    }
    return tiles;
}

// The tile of the list with the key (to add a command's own action to it).
dialog_tile& settings_tile(std::vector<dialog_tile>& tiles, const std::string& key);

// ---- storing ---------------------------------------------------------------

// The one alert of a store the drawing refused: "Failed save cfg to layer" and
// the layer's name on a line of its own.
void settings_save_failed(const std::string& layer);
