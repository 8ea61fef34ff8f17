// Vorlanta: turns a text into glowing HTML, shows the code and previews it.

#include <QApplication>

#include "app/program.h"
#include "preview/engine_start.h"
#include "app/standard_parts.h"
#include "preview/preview_parts.h"
#include "version.h"

int main(int argc, char* argv[]) {
  vorlanta::PrepareEmbedding();
  vorlanta::PrepareWebEngine();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(vorlanta::version::kProductName));
  QApplication::setApplicationVersion(QString::fromLatin1(vorlanta::version::kFileVersion));
  vorlanta::ProgramParts parts = vorlanta::StandardParts();
  vorlanta::AddPreviewParts(parts);
  const int status = vorlanta::StartProgram(parts);
  vorlanta::ShutDown();
  return status;
}
