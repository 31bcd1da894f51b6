#pragma once

// Storage and accessor generators shared by every element class of the CxF3
// document library.
//
// Elements are value types: copying an element copies its whole subtree.
// - A value (attribute or simple element) is a value with a present flag that
//   its setter sets.
// - An optional child element is absent until a non-const accessor creates it;
//   const access to an absent child gives a shared empty element.
// - A repeated child is an ordered list. Non-const access by an index at or
//   beyond the end appends empty elements up to it (the writers' way to grow a
//   list); const access past the end gives an empty element and changes nothing.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace cxf3 {

// The empty element that const access returns for an absent child.
template <class T>
const T& emptyElement()
{
    static const T empty{};
    return empty;
}

template <class T>
struct Value {
    T value{};
    bool present = false;
};

// Held through a pointer: an absent child costs one pointer, not the room of
// the whole element (most objects have one or two of their optional parts).
template <class T>
class Child {
public:
    Child() = default;
    Child(const Child& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    Child(Child&&) noexcept = default;
    Child& operator=(const Child& other)
    {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    Child& operator=(Child&&) noexcept = default;

    T& get()
    {
        if (!m_value)
            m_value = std::make_unique<T>();
        return *m_value;
    }
    const T& get() const { return m_value ? *m_value : emptyElement<T>(); }
    T& assign(const T& value)
    {
        if (m_value)
            *m_value = value;
        else
            m_value = std::make_unique<T>(value);
        return *m_value;
    }
    T& assign(T&& value)
    {
        if (m_value)
            *m_value = std::move(value);
        else
            m_value = std::make_unique<T>(std::move(value));
        return *m_value;
    }
    bool present() const { return m_value != nullptr; }
    void reset() { m_value.reset(); }

private:
    std::unique_ptr<T> m_value;
};

template <class T>
class List {
public:
    std::size_t size() const { return m_items.size(); }
    T& get(std::size_t index)
    {
        if (index >= m_items.size())
            m_items.resize(index + 1);
        return m_items[index];
    }
    const T& get(std::size_t index) const { return index < m_items.size() ? m_items[index] : emptyElement<T>(); }
    // Constructs the new element in place: no temporary to build and move.
    T& append() { return m_items.emplace_back(); }
    T& append(const T& value) { return m_items.emplace_back(value); }
    T& append(T&& value) { return m_items.emplace_back(std::move(value)); }
    T& back() { return m_items.empty() ? append() : m_items.back(); }
    T& assign(std::size_t index, const T& value) { return get(index) = value; }
    void erase(std::size_t index)
    {
        if (index < m_items.size())
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void clear() { m_items.clear(); }
    void reserve(std::size_t capacity) { m_items.reserve(capacity); }
    const std::vector<T>& items() const { return m_items; }

private:
    std::vector<T> m_items;
};

} // namespace cxf3

// A value member: get_/set_/isset_/unset_.
#define CXF3_VALUE(Type, Name)                                                       \
public:                                                                              \
    const Type& get_##Name() const { return m_##Name.value; }                       \
    void set_##Name(const Type& value) { m_##Name.value = value, m_##Name.present = true; } \
    void set_##Name(Type&& value) { m_##Name.value = std::move(value), m_##Name.present = true; } \
    bool isset_##Name() const { return m_##Name.present; }                          \
    void unset_##Name() { m_##Name = ::cxf3::Value<Type>{}; }                       \
                                                                                     \
private:                                                                             \
    ::cxf3::Value<Type> m_##Name;

// A text member whose text stands for an enumeration: the text accessors of
// CXF3_VALUE plus getenum_/setenum_. Unknown texts read as 0.
#define CXF3_ENUM(Enum, Name)                                                        \
    CXF3_VALUE(std::wstring, Name)                                                   \
public:                                                                              \
    Enum getenum_##Name() const { return ::cc::enumFromText<Enum>(get_##Name()); }   \
    void setenum_##Name(Enum value) { set_##Name(::cc::enumText(value)); }           \
                                                                                     \
private:

// An optional child element: get_ (creating when non-const), assign_ (copying or
// moving), isset_, unset_.
#define CXF3_CHILD(Type, Name)                                                       \
public:                                                                              \
    Type& get_##Name() { return m_##Name.get(); }                                    \
    const Type& get_##Name() const { return m_##Name.get(); }                        \
    Type& assign_##Name(const Type& value) { return m_##Name.assign(value); }        \
    Type& assign_##Name(Type&& value) { return m_##Name.assign(std::move(value)); }  \
    bool isset_##Name() const { return m_##Name.present(); }                         \
    void unset_##Name() { m_##Name.reset(); }                                        \
                                                                                     \
private:                                                                             \
    ::cxf3::Child<Type> m_##Name;

// A repeated child element: size_, get_(i), append_, back_, assign_(i, v), delete_, clear_,
// reserve_ (room for a known number of elements, so that the list grows in one step).
#define CXF3_LIST(Type, Name)                                                        \
public:                                                                              \
    std::size_t size_##Name() const { return m_##Name.size(); }                      \
    Type& get_##Name(std::size_t index) { return m_##Name.get(index); }              \
    const Type& get_##Name(std::size_t index) const { return m_##Name.get(index); }  \
    Type& append_##Name() { return m_##Name.append(); }                              \
    Type& append_##Name(const Type& value) { return m_##Name.append(value); }        \
    Type& append_##Name(Type&& value) { return m_##Name.append(std::move(value)); }  \
    Type& back_##Name() { return m_##Name.back(); }                                  \
    Type& assign_##Name(std::size_t index, const Type& value) { return m_##Name.assign(index, value); } \
    void delete_##Name(std::size_t index) { m_##Name.erase(index); }                 \
    void clear_##Name() { m_##Name.clear(); }                                        \
    void reserve_##Name(std::size_t capacity) { m_##Name.reserve(capacity); }        \
    const std::vector<Type>& list_##Name() const { return m_##Name.items(); }        \
                                                                                     \
private:                                                                             \
    ::cxf3::List<Type> m_##Name;
