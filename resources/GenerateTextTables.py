#!/usr/bin/env python3
"""Generates the text table classes from the text inventory.

Input: a tab-separated file with the columns table, getter, key, English, German. Lines that are
empty or start with '#' are skipped; an empty key means the getter's own name. Getters keep the
order of the file. Output: <table>.h and <table>.cpp for every table, under the output folder.
"""

import re
import sys
from pathlib import Path

IDENTIFIER = re.compile(r"^[A-Z][A-Za-z0-9]*$")
# The tables' own members.
RESERVED = {"TextCatalog", "Culture", "SetCulture", "Table", "Getters"}
PLACEHOLDER = re.compile(r"(?<!\{)\{(\d+)")


def fail(message):
    sys.exit("texts: " + message)


def read_inventory(path):
    tables = {}
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 5:
            fail(f"line {number}: expected 5 tab-separated fields, found {len(fields)}")
        table, getter, key, english, german = fields
        if not IDENTIFIER.match(table) or not IDENTIFIER.match(getter):
            fail(f"line {number}: table and getter must be identifiers")
        if getter in RESERVED:
            fail(f"line {number}: {getter} is a member of every table")
        key = key or getter
        if not english or not german:
            fail(f"line {number}: {getter} needs an English and a German text")
        # A translation that asks for other arguments would fail only when shown.
        if set(PLACEHOLDER.findall(english)) != set(PLACEHOLDER.findall(german)):
            fail(f"line {number}: {getter} has other placeholders in English and German")
        rows = tables.setdefault(table, [])
        if any(row[0] == getter for row in rows):
            fail(f"line {number}: {table} has two getters named {getter}")
        if any(row[1] == key for row in rows):
            fail(f"line {number}: {table} has two getters with the key {key}")
        rows.append((getter, key, english, german))
    return tables


def literal(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    return f'"{escaped}"'


def header(table, rows):
    getters = "\n".join(f"  static std::optional<std::string> {g}();" for g, *_ in rows)
    return f"""// Generated from the text inventory; edit texts.tsv instead.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Culture.h"
#include "platform/i18n/TextData.h"
#include "platform/i18n/TextTable.h"

namespace velkaro {{

// One of the app's text tables: one getter per text, each looking its key up in the table's
// culture at the moment of the call.
class {table} {{
 public:
  {table}() = default;

  // Built on the first use of this table, then kept for the life of the process.
  static const platform::i18n::TextCatalog& TextCatalog();
  // The culture the getters look their texts up in; none means the current UI culture.
  static const platform::core::Culture* Culture();
  static void SetCulture(const platform::core::Culture* culture);
  static platform::i18n::TextTable& Table();
  // Every getter by its exact name.
  static const platform::i18n::GetterMap& Getters();

{getters}
}};

}}  // namespace velkaro
"""


def source(table, rows):
    neutral = "\n".join(f"    {{{literal(k)}, {literal(en)}}}," for _, k, en, _ in rows)
    german = "\n".join(f"    {{{literal(k)}, {literal(de)}}}," for _, k, _, de in rows)
    by_name = "\n".join(f"      {{{literal(g)}, &{table}::{g}}}," for g, *_ in rows)
    getters = "\n".join(
        f"std::optional<std::string> {table}::{g}() {{ return Table().Text({literal(k)}); }}"
        for g, k, *_ in rows)
    return f"""// Generated from the text inventory; edit texts.tsv instead.
#include "resources/{table}.h"

namespace velkaro {{
namespace {{

using platform::i18n::CultureTexts;
using platform::i18n::TextEntry;

constexpr TextEntry kNeutral[] = {{
{neutral}
}};

constexpr TextEntry kGerman[] = {{
{german}
}};

constexpr CultureTexts kTexts[] = {{{{"", kNeutral}}, {{"de", kGerman}}}};

}}  // namespace

platform::i18n::TextTable& {table}::Table() {{
  static platform::i18n::TextTable table("Velkaro.{table}", kTexts);
  return table;
}}

const platform::i18n::TextCatalog& {table}::TextCatalog() {{ return Table().Catalog(); }}

const platform::core::Culture* {table}::Culture() {{ return Table().Culture(); }}

void {table}::SetCulture(const platform::core::Culture* culture) {{ Table().SetCulture(culture); }}

const platform::i18n::GetterMap& {table}::Getters() {{
  static const platform::i18n::GetterMap getters = {{
{by_name}
  }};
  return getters;
}}

{getters}

}}  // namespace velkaro
"""


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: GenerateTextTables.py <texts.tsv> <output folder>")
    tables = read_inventory(sys.argv[1])
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    for table, rows in tables.items():
        (out / f"{table}.h").write_text(header(table, rows), encoding="utf-8")
        (out / f"{table}.cpp").write_text(source(table, rows), encoding="utf-8")


if __name__ == "__main__":
    main()
