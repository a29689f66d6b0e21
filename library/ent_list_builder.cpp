// The entity list builder: each group is a node the host makes (acutNewRb),
// linked at the end; a node the host could not make marks the list as failed.
#include "ent_list_builder.h"

#include <cstdlib>
#include <cstring>

#include "resbuf_util.h"

// Frees the whole chain from its first node; after release() head_ is null, so nothing is freed
// here.
ent_list_builder::~ent_list_builder()
{
    if (head_) acutRelRb(head_);
}

void ent_list_builder::link(resbuf* node)
{
    // A null node only clears ok_; the groups already linked stay, so list() still returns the
    // partial chain.
    if (!node) {
        ok_ = false;
        return;
    }
    if (!head_)
        head_ = node;
    else
        tail_->rbnext = node;
    tail_ = node;
    while (tail_->rbnext) tail_ = tail_->rbnext;
}

ent_list_builder& ent_list_builder::type(const std::string& name)
{
    return text(0, name);
}

ent_list_builder& ent_list_builder::text(int code, const std::string& value)
{
    resbuf* node = acutNewRb(code);
    if (node) {
        char* copy = static_cast<char*>(std::malloc(value.size() + 1));
        std::memcpy(copy, value.c_str(), value.size() + 1);
        node->resval.rstring = copy;
    }
    link(node);
    return *this;
}

ent_list_builder& ent_list_builder::real(int code, double value)
{
    resbuf* node = acutNewRb(code);
    if (node) node->resval.rreal = value;
    link(node);
    return *this;
}

ent_list_builder& ent_list_builder::int16(int code, int value)
{
    resbuf* node = acutNewRb(code);
    // The value is narrowed to short, so 70000 becomes 4464 (70000 − 65536).
    if (node) node->resval.rint = static_cast<short>(value);
    link(node);
    return *this;
}

ent_list_builder& ent_list_builder::int32(int code, std::int32_t value)
{
    resbuf* node = acutNewRb(code);
    if (node) node->resval.rlong = value;
    link(node);
    return *this;
}

ent_list_builder& ent_list_builder::point(int code, const point3d_rec& value)
{
    resbuf* node = acutNewRb(code);
    if (node) point_to_ads(value, node->resval.rpoint);
    link(node);
    return *this;
}

ent_list_builder& ent_list_builder::marker(int code)
{
    link(acutNewRb(code));
    return *this;
}

ent_list_builder& ent_list_builder::append(resbuf* chain)
{
    // A null chain is skipped here, so it does not clear ok_ as a node the host failed to make
    // would.
    if (chain) link(chain);
    return *this;
}

resbuf* ent_list_builder::release()
{
    resbuf* chain = head_;
    // Clearing tail_ too makes the next group start a new chain instead of linking onto the
    // handed-over one.
    head_ = tail_ = nullptr;
    return chain;
}
