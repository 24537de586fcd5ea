# Writes a C++ source whose function FUNCTION returns the bytes of INPUT:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=Name -P embed_bytes.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
  "// Generated from ${INPUT} by embed_bytes.cmake.\n"
  "#include \"web/embedded_data.h\"\n\n"
  "namespace {\nconst unsigned char kBytes[] = {\n${bytes}\n};\n}  // namespace\n\n"
  "std::string_view ${FUNCTION}() {\n"
  "    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};\n}\n")
