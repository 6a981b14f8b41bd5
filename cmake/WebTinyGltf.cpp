// The browser build's copy of tinygltf's implementation (the desktop links Debian's library).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
