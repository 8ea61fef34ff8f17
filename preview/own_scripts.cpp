// SPDX-License-Identifier: MIT
#include "own_scripts.h"

#include <QFile>

#include <string>
#include <vector>

#include "codegen/glow_halo.h"
#include "core/colour_value.h"
#include "core/css_colour_names.h"

namespace vorlanta {
namespace {

QString Quoted(const std::string& text) {
  return QLatin1Char('\'') + QString::fromStdString(text) + QLatin1Char('\'');
}

// "const NAME = [null, <strength 1>, ..., <strength 255>];", indexed by the strength.
template <typename Entry>
QString TableByStrength(const char* name, Entry entry) {
  QString table = QStringLiteral("const %1 = [null").arg(QLatin1String(name));
  for (int strength = glow::kWeakestHalo; strength <= glow::kStrongestHalo; ++strength) {
    table += QLatin1Char(',') + entry(strength);
  }
  return table + QStringLiteral("];\n");
}

QString TextLayers(int strength) {
  QString list = QStringLiteral("[");
  for (const std::string& layer : glow::TextHaloLayers(strength)) {
    if (list.size() > 1) list += QLatin1Char(',');
    list += Quoted(layer);
  }
  return list + QLatin1Char(']');
}

QString BoxHalo(int strength) { return Quoted(glow::BoxHaloGeometry(strength)); }

// "const COLOUR_NAMES = new Map([['aliceblue', '#F0F8FF'], ...]);": every CSS colour name, as the
// program's own reading of a filter knows them.
QString ColourNames() {
  QString table = QStringLiteral("const COLOUR_NAMES = new Map([");
  for (const CssColourName& entry : CssColourNames()) {
    if (!table.endsWith(QLatin1Char('['))) table += QLatin1Char(',');
    table += QLatin1Char('[') + Quoted(std::string(entry.name)) + QLatin1Char(',') +
             Quoted(HtmlColour(ColourValueOfHtml(entry.rrggbb))) + QLatin1Char(']');
  }
  return table + QStringLiteral("]);\n");
}

QString Resource(const QString& name) {
  QFile file(QStringLiteral(":/preview/") + name);
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readAll());
}

}  // namespace

// The tables and the script share one function scope, so that nothing of theirs lands in the
// script world's global scope, where a second run would find the names already taken.
QString GlowScriptSource() {
  return QStringLiteral("(function () {\n") + TableByStrength("HALO_LAYERS", TextLayers) +
         TableByStrength("BOX_HALO", BoxHalo) + ColourNames() +
         Resource(QStringLiteral("glow.js")) + QStringLiteral("\n})();\n");
}

QString HoldScriptSource() { return Resource(QStringLiteral("hold.js")); }

QString NoPickersScriptSource() { return Resource(QStringLiteral("no_pickers.js")); }

QString InPlaceScriptSource() { return Resource(QStringLiteral("in_place.js")); }

}  // namespace vorlanta
