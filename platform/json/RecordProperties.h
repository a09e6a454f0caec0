/*
 * Lets code that knows a record only by property names read and write it, by walking the record's
 * compile-time description and comparing names at run time. Reads go through BoxMember, which
 * wraps a nested record in a further view and boxes other values; writes unbox into the data
 * member. The views keep no copy of a record's data members, so a change made through one shows in
 * the record at once.
 */
#pragma once

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Error.h"
#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"
#include "platform/json/Boxing.h"
#include "platform/json/RecordInfo.h"

namespace platform::json {

// MakeRecordProperties needs the name before the class is defined, and the class in turn calls
// MakeRecordProperties for nested records.
template <DescribedRecord T>
class RecordProperties;

// A described record seen through its named properties; the record stays alive while the view
// is held.
template <DescribedRecord T>
std::shared_ptr<core::INamedProperties> MakeRecordProperties(std::shared_ptr<T> record) {
  return std::make_shared<RecordProperties<T>>(std::move(record));
}

// The named properties of a described record: every described data member, writable, and every
// described const member function without parameters (a computed member), read-only, in
// declaration order. Members holding records, directly, optionally or by shared pointer, read as
// the named properties of that record (boxed as std::shared_ptr<core::INamedProperties>), so
// binding paths step through them; other values box as core::Value holds them. Plain records
// announce no changes.
template <DescribedRecord T>
class RecordProperties final : public core::INamedProperties {
 public:
  // Rejecting null here lets the other methods dereference record_ without a check.
  explicit RecordProperties(std::shared_ptr<T> record) : record_(std::move(record)) {
    if (!record_) throw core::ArgumentMissingError("record");
  }

  std::vector<core::PropertyDescriptor> Properties() const override {
    std::vector<core::PropertyDescriptor> properties;
    boost::mp11::mp_for_each<DataMembers>([&](auto member) {
      using M = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
      // The type is the member's declared one, even where GetValue hands out a view of a nested
      // record instead.
      properties.push_back({member.name, typeid(M), true});
    });
    boost::mp11::mp_for_each<FunctionMembers>([&](auto member) {
      if constexpr (IsComputed<decltype(member.pointer)>) {
        using R = std::remove_cvref_t<decltype((std::declval<const T&>().*member.pointer)())>;
        properties.push_back({member.name, typeid(R), false});
      }
    });
    return properties;
  }

  std::optional<core::PropertyDescriptor> FindProperty(std::string_view name) const override {
    for (auto& property : Properties()) {
      if (property.Name == name) return property;
    }
    return std::nullopt;
  }

  core::Value GetValue(std::string_view name) const override {
    // The optional tells an unknown name from a member whose value is an empty core::Value. The
    // walk cannot stop early, so the tests of found skip the rest; data members go first and win
    // over a computed member of the same name.
    std::optional<core::Value> found;
    boost::mp11::mp_for_each<DataMembers>([&](auto member) {
      if (!found && name == member.name) found = BoxMember((*record_).*member.pointer, true);
    });
    boost::mp11::mp_for_each<FunctionMembers>([&](auto member) {
      if constexpr (IsComputed<decltype(member.pointer)>) {
        if (!found && name == member.name) {
          found = BoxMember((std::as_const(*record_).*member.pointer)(), false);
        }
      }
    });
    if (!found) ThrowUnknown(name);
    return std::move(*found);
  }

  void SetValue(std::string_view name, const core::Value& value) override {
    bool done = false;
    boost::mp11::mp_for_each<DataMembers>([&](auto member) {
      if (done || name != member.name) return;
      using M = std::remove_cvref_t<decltype(record_.get()->*member.pointer)>;
      // Unbox finishes before the assignment, so if it throws, the member keeps its old value.
      record_.get()->*member.pointer = json::Unbox<M>(value);
      done = true;
    });
    if (done) return;
    // Data members have returned by now, so a name still found here belongs to a computed member.
    if (FindProperty(name)) {
      throw core::InvalidOperationError("Property " + std::string(name) + " is read-only.");
    }
    ThrowUnknown(name);
  }

  core::Connection ObserveChanges(std::string_view, ChangeHandler) const override { return {}; }

 private:
  using DataMembers = RecordMembers<T>;
  using FunctionMembers = boost::describe::describe_members<T, boost::describe::mod_public |
                                                                   boost::describe::mod_inherited |
                                                                   boost::describe::mod_function>;

  // The call is tried on a const record with no arguments, so non-const functions and those with
  // parameters are left out, even when the parameters have defaults.
  template <class P>
  static constexpr bool IsComputed =
      std::is_member_function_pointer_v<P>&& requires(const T& record, P pointer) {
    (record.*pointer)();
  };

  template <class M>
  struct SharedOf : std::false_type {};
  template <class U>
  struct SharedOf<std::shared_ptr<U>> : std::true_type {
    using Element = U;
  };

  // inPlace: the value lives in the record, so a record inside it is viewed where it is.
  template <class M>
  core::Value BoxMember(const M& value, bool inPlace) const {
    if constexpr (DescribedRecord<M>) {
      // This pointer shares ownership with record_ but points at the member, so a nested view
      // keeps the whole outer record alive.
      if (inPlace) return View(std::shared_ptr<const M>(record_, &value));
      // A computed result is a temporary that ends with the call, so the view gets its own copy.
      return View(std::make_shared<const M>(value));
    } else if constexpr (OptionalOf<M>::value && DescribedRecord<typename OptionalOf<M>::type>) {
      // An optional without a value reads as an empty core::Value, as does a null shared pointer
      // to a record below.
      if (!value) return core::Value();
      return BoxMember(*value, inPlace);
    } else if constexpr (SharedOf<M>::value) {
      if constexpr (DescribedRecord<std::remove_const_t<typename SharedOf<M>::Element>>) {
        if (!value) return core::Value();
        return View(std::shared_ptr<const typename SharedOf<M>::Element>(value));
      } else {
        return core::Value(value);
      }
    } else {
      return json::Box(value);
    }
  }

  template <class R>
  static core::Value View(std::shared_ptr<const R> record) {
    // Casting const away makes nested views writable. Setting "X" on the view read from data
    // member "Inner" changes the outer record's Inner.X; on a computed record it changes only the
    // copy.
    return core::Value(MakeRecordProperties(std::const_pointer_cast<R>(std::move(record))));
  }

  [[noreturn]] static void ThrowUnknown(std::string_view name) {
    // Table() gives the table name from the settings when there is one, otherwise the plain type
    // name.
    throw core::KeyNotFoundError("Record " + RecordInfo::Of<T>().Table() + " has no property " +
                                 std::string(name) + ".");
  }

  std::shared_ptr<T> record_;
};

}  // namespace platform::json
