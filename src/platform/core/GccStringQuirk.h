#pragma once
// Marks around a statement that GCC 12 wrongly flags with -Wrestrict.
//
// Once std::string's copy is inlined into a literal put in front of a temporary string
// ("x" + s) or a short literal assigned to one (s = "X"), GCC 12's middle end works out impossible
// sizes (about 2^63 bytes) for the memcpy inside and warns that source and destination may
// overlap (GCC bug 105329). They never do: the bytes are copied into the string's own buffer,
// from a literal or from another string. The marks silence that one warning for the one
// statement between them, and only under GCC, whose pragma this is (clang has no -Wrestrict).

#if defined(__GNUC__) && !defined(__clang__)
#define IRON_GCC_STRING_QUIRK_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define IRON_GCC_STRING_QUIRK_END _Pragma("GCC diagnostic pop")
#else
#define IRON_GCC_STRING_QUIRK_BEGIN
#define IRON_GCC_STRING_QUIRK_END
#endif
