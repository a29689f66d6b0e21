// The entity lists that the library hands to the host (acdbEntMake, acdbEntMod,
// selection filters and command answers), built group by group from host-made
// nodes and released when the builder goes out of scope.
#pragma once

#include <cstdint>
#include <string>

#include "ads.h"
#include "points.h"

// An entity list under construction, released when it goes out of scope. Every
// node is made by the host, so the host's acutRelRb frees it.
class ent_list_builder {
public:
    ent_list_builder() = default;
    ent_list_builder(const ent_list_builder&) = delete;
    ent_list_builder& operator=(const ent_list_builder&) = delete;
    ~ent_list_builder();

    ent_list_builder& type(const std::string& name);  // group 0
    ent_list_builder& text(int code, const std::string& value);
    ent_list_builder& real(int code, double value);
    ent_list_builder& int16(int code, int value);
    ent_list_builder& int32(int code, std::int32_t value);
    ent_list_builder& point(int code, const point3d_rec& value);
    ent_list_builder& marker(int code);  // a group without a value, such as -3
    // Takes over a whole chain (for example a list read with acdbEntGet).
    ent_list_builder& append(resbuf* chain);

    resbuf* list() const { return head_; }
    bool ok() const { return ok_; }  // false when the host could not make a node
    // Hands the chain to the caller, who releases it.
    resbuf* release();

private:
    void link(resbuf* node);
    resbuf* head_ = nullptr;
    resbuf* tail_ = nullptr;
    bool ok_ = true;
};
