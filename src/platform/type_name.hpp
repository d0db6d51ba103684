#pragma once

#include <string>
#include <typeinfo>

// Readable type names, for messages that name a type (the event bus, a missing service).
namespace type_name_detail {
std::string demangle(const char* mangled);
} // namespace type_name_detail

template <class T> std::string readableTypeName() {
    return type_name_detail::demangle(typeid(T).name());
}
template <> inline std::string readableTypeName<std::string>() {
    return "string";
}
template <> inline std::string readableTypeName<bool>() {
    return "bool";
}
template <> inline std::string readableTypeName<int>() {
    return "int";
}
template <> inline std::string readableTypeName<float>() {
    return "float";
}
template <> inline std::string readableTypeName<double>() {
    return "double";
}
