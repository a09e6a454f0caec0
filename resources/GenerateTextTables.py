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
#include <string_view>

#include "platform/core/Culture.h"
#include "resources/LocalizedTextCatalog.h"

namespace velkaro {{

// One of the app's text tables: one getter per text, each looking its key up in the table's
// culture at the moment of the call.
class {table} {{
 public:
  {table}() = default;

  // Created on the first use of this table, then kept for the life of the process.
  static const LocalizedTextCatalog& TextCatalog();
  // The culture the getters look their texts up in; none means the current UI culture.
  static const platform::core::Culture* Culture();
  static void SetCulture(const platform::core::Culture* culture);
  // The text of the getter with exactly that name; no text when no getter has the name.
  static std::optional<std::string> TextByName(std::string_view getterName);

{getters}
}};

}}  // namespace velkaro
"""


def source(table, rows):
    neutral = "\n".join(f"    {{{literal(k)}, {literal(en)}}}," for _, k, en, _ in rows)
    german = "\n".join(f"    {{{literal(k)}, {literal(de)}}}," for _, k, _, de in rows)
    by_name = "\n".join(f"    {{{literal(g)}, &{table}::{g}}},"
                        for g, *_ in sorted(rows, key=lambda row: row[0]))
    getters = "\n".join(
        f"std::optional<std::string> {table}::{g}() {{ return Lookup({literal(k)}); }}"
        for g, k, *_ in rows)
    return f"""// Generated from the text inventory; edit texts.tsv instead.
#include "resources/{table}.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace velkaro {{
namespace {{

using Entry = LocalizedTextCatalog::Entry;

constexpr Entry kNeutral[] = {{
{neutral}
}};

constexpr Entry kGerman[] = {{
{german}
}};

constexpr LocalizedTextCatalog::CultureTexts kCultures[] = {{{{"de", kGerman}}}};

struct NamedGetter {{
  std::string_view Name;
  std::optional<std::string> (*Getter)();
}};

std::atomic<const platform::core::Culture*> culture{{nullptr}};

std::optional<std::string> Lookup(std::string_view key) {{
  return {table}::TextCatalog().GetString(key, culture.load(std::memory_order_acquire));
}}

}}  // namespace

const LocalizedTextCatalog& {table}::TextCatalog() {{
  static const LocalizedTextCatalog catalog("Velkaro.{table}", kNeutral, kCultures);
  return catalog;
}}

const platform::core::Culture* {table}::Culture() {{
  return culture.load(std::memory_order_acquire);
}}

void {table}::SetCulture(const platform::core::Culture* value) {{
  culture.store(value, std::memory_order_release);
}}

std::optional<std::string> {table}::TextByName(std::string_view getterName) {{
  // Sorted by name.
  static constexpr NamedGetter kGetters[] = {{
{by_name}
  }};
  const auto found = std::lower_bound(
      std::begin(kGetters), std::end(kGetters), getterName,
      [](const NamedGetter& entry, std::string_view name) {{ return entry.Name < name; }});
  if (found == std::end(kGetters) || found->Name != getterName) return std::nullopt;
  return found->Getter();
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
