#pragma once
// Stores a value and announces it through the owner's change signal, only
// when it differs from the value held; answers whether it did. The palette's
// objects and the calendar services publish their observable values this way,
// so a signal fires only on change.
#include <type_traits>
#include <utility>

namespace stashwell {

template <class Owner, class T>
bool publish(Owner& owner, T& field, std::type_identity_t<T>&& value, void (Owner::*signal)()) {
    if (field == value) return false;
    field = std::move(value);
    (owner.*signal)();
    return true;
}

template <class Owner, class T>
bool publish(Owner& owner, T& field, const std::type_identity_t<T>& value, void (Owner::*signal)()) {
    if (field == value) return false;
    field = value;
    (owner.*signal)();
    return true;
}

}  // namespace stashwell
