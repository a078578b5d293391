/*
 * Builds the rows afresh on each call, each a small profile text, a section and key to look up and
 * the value that must come back. They run from names and quotes through duplicates and malformed
 * lines to odd line ends. A test loops over them and prints what to tell which row failed.
 */
#pragma once

// The read rules of profile files as one table: our own parser answers each row, and so does
// the system's GetPrivateProfileStringW on Windows, through a real file.

#include <optional>
#include <string>
#include <vector>

struct ProfileReadCase
{
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    // std::nullopt means no such key, unlike an empty value: "k=" gives "", a line "k" without "="
    // gives nullopt.
    std::optional<std::string> expected;
};

// inline lets several source files include this header without a clash at link time.
inline std::vector<ProfileReadCase> profileReadCases()
{
    const std::string longValue(2000, 'x');
    // The search ends with the first section of that name, so a key held only by a second [S] is
    // not found. A value ends at the first CR: "100\r\r\n" reads as 100, and the CR LF left over
    // is an empty line.
    return {
        {"plain", "[WinPos]\r\nZIMRO_Top=45\r\n", "WinPos", "ZIMRO_Top", "45"},
        {"case of section and key", "[winpos]\nzimro_top=45\n", "WinPos", "ZIMRO_Top", "45"},
        {"blanks around names and value", "  [ WinPos ]  \n \t ZIMRO_Top \t=  45 \t\n", "WinPos", "ZIMRO_Top", "45"},
        {"double quotes", "[S]\nk=\" a b \"\n", "S", "k", " a b "},
        {"single quotes", "[S]\nk='x'\n", "S", "k", "x"},
        {"only one pair of quotes", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
        {"quotes that do not match", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
        {"a lone quote", "[S]\nk=\"\n", "S", "k", "\""},
        {"empty value", "[S]\nk=\n", "S", "k", ""},
        {"first duplicate key", "[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"first duplicate section", "[S]\na=1\n[S]\nk=2\n", "S", "k", std::nullopt},
        {"comment line", "[S]\n ;k=1\n", "S", "k", std::nullopt},
        {"commented section", ";[S]\nk=1\n", "S", "k", std::nullopt},
        {"key before every section", "k=1\n[S]\n", "S", "k", std::nullopt},
        {"key of another section", "[T]\nk=1\n[S]\n", "S", "k", std::nullopt},
        {"missing section", "[T]\nk=1\n", "S", "k", std::nullopt},
        {"line without =", "[S]\nk\n", "S", "k", std::nullopt},
        {"= inside the value", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"no line end at all", "[S]\nk=7", "S", "k", "7"},
        {"section without ]", "[S\nk=1\n", "S", "k", std::nullopt},
        {"1023 characters at most", "[S]\nk=" + longValue + "\n", "S", "k", longValue.substr(0, 1023)},
        {"empty text", "", "S", "k", std::nullopt},
        {"stray CR before CR LF", "[WinPos]\r\nZIMRO_Left=100\r\r\n", "WinPos", "ZIMRO_Left", "100"},
        {"lone CR line ends", "[WinPos]\rZIMRO_Left=110\r", "WinPos", "ZIMRO_Left", "110"},
        {"LF CR is two line ends", "[S]\n\rk=1\n\r", "S", "k", "1"},
        {"lone CR ends a comment", "[S]\r;c\rk=2\r", "S", "k", "2"},
        {"CR inside a section line ends it", "[S\r]\nk=1\n", "S", "k", std::nullopt},
        {"blanks before a lone CR", "[S]\rk = 3 \t\r", "S", "k", "3"},
    };
}
