#pragma once
// Declarations only: what a header needs to name the type registry's types and to declare a
// codec for its own value type, without the JSON library's full definitions. Headers include
// this; the .cpp files that read or write data include Codec.h (or Reflect.h).
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

class LoadContext;
class SaveContext;
struct TypeInfo;
struct FieldInfo;
struct MethodInfo;

// How a C++ type is read from data and written back (see Codec.h).
template <class T, class Enable = void>
struct Codec;

}  // namespace engine
