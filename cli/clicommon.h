// What every command shares: option parsing with --help, error lines, the demo loggers.
#pragma once

#include "devicesettings.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace qdl {
class CDataloggerDoc;
}
namespace qdl::sim {
class DemoLoggers;
}

namespace qdl::cli {

// Prints "datalogger-cli: <text>" on stderr.
void PrintError(const QString& text);
void PrintOut(const QString& text);
void PrintErr(const QString& text);

// Parses a command's arguments (args[0] is the command name). Handles --help itself.
// Returns an exit code when the command must end now (help shown or a usage error).
std::optional<int> ParseCommand(QCommandLineParser& parser, const QStringList& args,
                                const QString& description);

// The bytes the system passed for a command-line argument. Qt decodes arguments that are
// not valid in the locale's encoding (a file name in Latin-1 on a UTF-8 system) with
// replacement characters, which name no file; the original bytes do.
QByteArray NativeArgument(const QString& argument);
// Loads the data file a command-line argument names (its bytes as given); false after
// printing the file and the reason when it cannot.
bool LoadDataFileArgument(const QString& path, CDataloggerDoc& doc);
// The same, where "-" names standard input: a data file piped or redirected in. A terminal
// is refused (a data file is not typed).
inline constexpr char16_t kStandardInputArgument[] = u"-";
bool LoadDataFileOrStandardInput(const QString& path, CDataloggerDoc& doc);
// The 0-based segment a --segment option names in the loaded file at path: nullopt when
// the option is not given; false in ok after printing why when it names no segment.
std::optional<std::uint32_t> SegmentOption(const QCommandLineParser& parser,
                                           const CDataloggerDoc& doc, const QString& path,
                                           bool& ok);

// Adds --demo to a parser.
void AddDemoOption(QCommandLineParser& parser);
// Adds --demo to a command that reads only files: accepted, so one script line can carry
// --demo for every command, and ignored.
void AddIgnoredDemoOption(QCommandLineParser& parser);
// Adds --quiet: no progress, only results and errors.
void AddQuietOption(QCommandLineParser& parser);
bool IsQuiet(const QCommandLineParser& parser);
// Adds --progress: progress lines on stderr even when it is not a terminal.
void AddProgressOption(QCommandLineParser& parser);
bool WantsProgressLines(const QCommandLineParser& parser);

// The environment variable that paces the demo loggers, and its help text.
inline constexpr char kDemoPacingVariable[] = "DATALOGGER_DEMO_PACING";
QString DemoPacingHelp();

// Starts the demo loggers when --demo was given; nullptr without it. On failure, prints
// the reason and sets failed.
std::unique_ptr<sim::DemoLoggers> StartDemoIfAsked(const QCommandLineParser& parser, bool& failed);
// Where the command looks for loggers: the demo's tree and links when it runs, else the
// user's settings from the environment.
DeviceSettings DevicesOf(const sim::DemoLoggers* demo);

} // namespace qdl::cli
