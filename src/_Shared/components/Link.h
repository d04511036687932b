// Links: the check that one is whole, and the check that it stays the same.
#pragma once

#include <cstring>

#include "_Shared/components/StatusContainer.h"
#include "platform/Registry.h"

namespace vorn {

constexpr uint32_t linkHandle(const VnComIdentType& link) {
    return link.Internal[0];
}

namespace Internal {

// Checks the two words; it does not look for the registry.
constexpr Status validateLink(const VnComIdentType& link) {
    const uint32_t handle = linkHandle(link);
    if (link.Internal[1] != linkCheckWord(handle)) {
        return vnDATA_ERR_VNLINK_CORRUPT;
    }
    const bool reserved = handle == 1 || handle == 2;
    return reserved ? vnDATA_ERR_VNLINK_INVALID : vnDATA_NO_ERROR;
}

}  // namespace Internal

// The link's registry; null if the link is not valid or has none.
inline Tevik::Pointer<IRegistry> vnLinkCast(const VnComIdentType& link) {
    return Internal::validateLink(link) < 0 ? nullptr : serviceCast<IRegistry>(linkHandle(link));
}

namespace VnLinkPolicies {

// Both words of a link, which are never both 0 in a valid one: the second is the first's check
// word.
inline uint64_t wordsOf(const VnComIdentType& link) {
    uint64_t words = 0;
    std::memcpy(&words, link.Internal, sizeof words);
    return words;
}

// The words of the link that the last check passed, or 0. A steady block call compares the link
// with them and reads nothing else of the check, so they are kept where the caller wants them,
// apart from the rest of its state.
class PassedLink {
public:
    // Whether the last check has passed this link, so that checking it again would pass it too.
    bool passes(const VnComIdentType* link) const { return words_ != 0 && isLast(link); }

    // Whether the link has the words of the last check: passes() where the caller knows that the
    // last check has passed.
    bool isLast(const VnComIdentType* link) const {
        return link != nullptr && wordsOf(*link) == words_;
    }

private:
    friend class ImmutableLink;
    uint64_t words_ = 0;
};

// Holds a block to the first valid link that it shows, and keeps the outcome of the last check,
// which the block shows while it lasts.
class ImmutableLink {
public:
    // The link that passed last passes again without a look at the rest.
    Status check(const VnComIdentType* link, PassedLink& passed) {
        if (passed.passes(link)) {
            return vnDATA_NO_ERROR;
        }
        lastStatus_ = examine_(link);
        passed.words_ = lastStatus_ == 0 ? wordsOf(*link) : 0;
        return lastStatus_;
    }

    // An error, or 0. A steady call's link has passed, which its PassedLink tells without a look
    // at the rest.
    Status status(const PassedLink& passed) const {
        return passed.words_ != 0 ? vnDATA_NO_ERROR : lastStatus_;
    }

private:
    Status examine_(const VnComIdentType* link) {
        if (link == nullptr) {
            return vnDATA_ERR_VNLINK_NULL;
        }
        if (const Status status = Internal::validateLink(*link); status < 0) {
            return status;
        }
        if (first_) {
            first_ = false;
            word_ = linkHandle(*link);
        }
        return linkHandle(*link) == word_ ? vnDATA_NO_ERROR : vnDATA_ERR_VNLINK_CHANGED;
    }

    bool first_ = true;
    uint32_t word_ = 0;
    Status lastStatus_ = 0;
};

// The base for a block whose link may change while it is active.
class MutableLink {
public:
    virtual ~MutableLink() = default;
    virtual void autoReset() {}
    virtual void linkChanged() {}

protected:
    bool first_ = true;
    uint32_t word_ = 0;
    uint32_t reserved_ = 0;
};

}  // namespace VnLinkPolicies
}  // namespace vorn
