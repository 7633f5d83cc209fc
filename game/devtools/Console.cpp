/*
 * Turns log entries into rows on screen and typed lines into calls of registered commands.
 * Initialize must run first: it sets the shared instance, fills the command list and hooks up the
 * log listener and the command line. Entries then travel from the listener through a locked queue
 * to Update, which builds a row for each, while a submitted line is split, matched by its first
 * word and handed to that command. Commands answer by writing to the log, so their output comes
 * back as rows by the same path.
 */
#include "devtools/Console.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "devtools/ErrorNotification.h"
#include "devtools/LogElement.h"
#include "devtools/TraceLog.h"
#include "devtools/ValueText.h"
#include "engine/content/ObjectCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Velmo {
namespace {

std::string Lower(std::string s) {
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Every piece between spaces, empty ones included ("a  b" is "a", "", "b").
std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t space = text.find(' ', start);
    // The piece after the last space is added before the loop ends, so even an empty text yields
    // one empty piece. Doubled spaces count as parameters: "sum 2  3" gives three of them, "2", ""
    // and "3", which is outside the range of sum.
    pieces.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  return pieces;
}

// The source root the game was built from, so frames can be named relative to it.
std::string SourceRoot() {
  std::string root = ISLEFORGE_ASSETS;
  const auto slash = root.find_last_of('/');
  // The slash is kept so that cutting the root off a path leaves no leading slash:
  // "/work/isle/assets" gives "/work/isle/", and "/work/isle/game/a.cpp" then becomes
  // "game/a.cpp".
  return slash == std::string::npos ? "" : root.substr(0, slash + 1);
}

}  // namespace

void Console::Initialize() {
  instance = this;
  commands.clear();
  commands.emplace_back("ls", 0, 0, [this](const auto& p) { Command_LS(p); });
  commands.emplace_back("sum", 2, 2, [this](const auto& p) { Command_SUM(p); });
  commands.emplace_back("ggv", 1, 1, [this](const auto& p) { Command_GetGlobalVariable(p); });
  elements.clear();

  // Must come before the log and the listener id are overwritten below, or a repeated Initialize
  // could no longer remove the earlier listener.
  StopListening();
  inbox_ = std::make_shared<Inbox>();
  listenedLog_ = &world().log();
  // The listener holds only a weak reference to the queue and never the console itself, so an
  // entry delivered after the console is gone is dropped instead of reaching a dead object.
  std::weak_ptr<Inbox> inbox = inbox_;
  listenerId_ = listenedLog_->AddListener([inbox](const engine::LogEntry& entry) {
    if (auto box = inbox.lock()) {
      std::lock_guard lock(box->mutex);
      box->entries.push_back(entry);
    }
  });
  // The handle check keeps a second Initialize from subscribing twice, which would handle each
  // submitted line twice.
  if (commandLine && commandLineHandle_ == 0)
    commandLineHandle_ = commandLine->onSubmitEvent.Add([this](const std::string& text) { CommandLineSubmitted(text); });
}

void Console::StopListening() {
  if (listenedLog_ && listenerId_) listenedLog_->RemoveListener(listenerId_);
  listenedLog_ = nullptr;
  listenerId_ = 0;
}

void Console::OnDestroy() {
  StopListening();
  if (commandLine && commandLineHandle_) commandLine->onSubmitEvent.Remove(commandLineHandle_);
  commandLineHandle_ = 0;
  // Cleared only if it still points here, since another console may have taken over the instance
  // in the meantime.
  if (instance == this) instance = nullptr;
}

// Without an instance the command is dropped silently, and a later Initialize clears the list, so
// add commands after it. The trigger must be lower case to be found, and on a duplicate trigger
// the one added first wins.
void Console::AddCommand(Command command) {
  if (instance) instance->commands.push_back(std::move(command));
}

void Console::CommandLineSubmitted(const std::string& text) {
  if (text.empty() || !commandLine) return;
  SendCommand(*commandLine);
  // The line stays open for the next command, as a terminal's prompt does.
  commandLine->ActivateInputField();
}

void Console::SendCommand(engine::InputField& inputField) {
  // Copied before the field is cleared, as the command still needs the text.
  const std::string line = inputField.text();
  inputField.SetTextWithoutNotify("");
  SendCommand(line);
}

void Console::SendCommand(const std::string& line) {
  std::vector<std::string> pieces = SplitAtSpaces(line);
  // A line that starts with a space has an empty first piece and is ignored without an error.
  if (pieces.empty() || pieces[0].empty()) return;
  // Only the command word is lowered; parameters keep their case, which matters for the type names
  // given to ggv.
  const std::string word = Lower(pieces[0]);
  const std::vector<std::string> parameters(pieces.begin() + 1, pieces.end());
  for (const Command& command : commands) {
    if (command.trigger == word) {
      command.ExecuteCommand(parameters, errorColor);
      return;
    }
  }
  Log::Error("<color=" + errorColor + ">ERROR: Command " + word + " not found!</color>");
}

void Console::Command_LS(const std::vector<std::string>&) {
  for (const Command& command : commands)
    Log::Info(fmt::format("<color={0}>{1}</color> > parameters {2}/{3}", highlightColor, Upper(command.trigger),
                          command.minParameters, command.maxParameters));
}

void Console::Command_SUM(const std::vector<std::string>& parameters) {
  // Indexing without a size check relies on the command being registered with exactly two
  // parameters, a range ExecuteCommand checks before it runs the action.
  const auto a = ParseInt(parameters[0]);
  if (!a) return;
  const auto b = ParseInt(parameters[1]);
  if (!b) return;
  // Summed wide: two large numbers give their true sum, not a wrapped one.
  const long long sum = static_cast<long long>(*a) + *b;
  Log::Info(fmt::format("<color={0}>SUM:</color> {1}+{2}={3}", highlightColor, *a, *b, sum));
}

void Console::Command_GetGlobalVariable(const std::vector<std::string>& parameters) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(parameters[0]);
  if (!type) {
    Log::Error("<color=" + errorColor + ">ERROR: Type " + parameters[0] + " not found!</color>");
    return;
  }
  for (const engine::StaticFieldInfo& field : type->staticFields)
    Log::Info(fmt::format("{0}: {1}", field.name, ValueText(field.get ? field.get() : nlohmann::json())));
}

std::string Console::SourceLocation(const std::vector<engine::StackFrame>& stack) {
  static const std::string root = SourceRoot();
  for (const engine::StackFrame& frame : stack) {
    // Frames without a file or a line number can't be named, so the search moves on to the next
    // one.
    if (frame.file.empty() || frame.line <= 0) continue;
    std::string file = frame.file;
    if (!root.empty() && file.rfind(root, 0) == 0) file.erase(0, root.size());
    // The compiler names files as the build handed them over, often relative to the build
    // folder ("../../game/core/LevelManager.cpp").
    while (file.rfind("../", 0) == 0 || file.rfind("./", 0) == 0) file.erase(0, file.find('/') + 1);
    if (file.rfind("game/", 0) == 0 || file.rfind("engine/", 0) == 0) return file + ":" + std::to_string(frame.line);
  }
  return "";
}

void Console::Update() { ShowQueuedLogs(); }

void Console::ShowQueuedLogs() {
  if (!inbox_) return;
  std::deque<engine::LogEntry> entries;
  {
    std::lock_guard lock(inbox_->mutex);
    // Swapping empties the queue in one short step, so the lock is not held while rows are built.
    // Anything logged during that work lands in the emptied queue and waits for the next call.
    entries.swap(inbox_->entries);
  }
  for (const engine::LogEntry& entry : entries) LogMessageReceived(entry);
}

void Console::LogMessageReceived(const engine::LogEntry& entry) {
  if (!logElementObj || !viewport) return;
  SceneObject& row = world().Instantiate(*logElementObj, viewport.get());
  row.SetActive(true);
  LogElement* element = row.GetComponent<LogElement>();
  if (!element) {
    world().Destroy(row);
    return;
  }
  std::string logString = entry.message;
  const std::string location = SourceLocation(entry.stack);
  if (!location.empty()) logString += "<size=18>\n(" + location + ")</size>";
  element->InitializeLog(logString, showLogBackground, entry.StackTraceText(), entry.type);
  // Flips for hidden rows too, so the shading follows the order of arrival and not what the
  // filters show.
  showLogBackground = !showLogBackground;

  bool visible = true;
  if (entry.type == engine::LogType::Warning) {
    visible = showingWarnings;
  } else if (entry.type == engine::LogType::Log) {
    visible = showingLogs;
  } else {
    // Errors, asserts and exceptions are passed on even when the filter hides their rows.
    if (errorNotification) errorNotification->ShowError(logString);
    visible = showingErrors;
  }
  if (!visible) row.SetActive(false);
  // Hidden rows are kept as well, so that SwitchElementsVisibility can bring them back later.
  elements.push_back(Ref<LogElement>(element));
}

// Affects only rows that already exist. New rows follow the showing flags, which this leaves
// unchanged.
void Console::SwitchElementsVisibility(int typeIndex, bool show) {
  for (const Ref<LogElement>& element : elements) {
    if (!element) continue;
    const engine::LogType type = element->logType;
    const int group = type == engine::LogType::Log ? 0 : type == engine::LogType::Warning ? 1 : 2;
    if (group == typeIndex) element->sceneObject().SetActive(show);
  }
}

void Console::CleanAllLogs() {
  for (const Ref<LogElement>& element : elements)
    if (element) world().Destroy(element->sceneObject());
  elements.clear();
}

void Console::RebuildLayout() {
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform()))
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void Console::ShowTrace(const std::string& trace) {
  if (traceLog) traceLog->ShowTraceLog(trace);
}

ENGINE_STATIC_RESET(VelmoConsole) { Console::instance = nullptr; }

}  // namespace Velmo

REFLECT_TYPE_NAMED(Velmo::Console, "Console", engine::Behaviour) {
  using M = Velmo::Console;
  t.field("highlightColor", &M::highlightColor);
  t.field("errorColor", &M::errorColor);
  t.field("viewport", &M::viewport);
  t.field("logElementObj", &M::logElementObj);
  t.field("traceLog", &M::traceLog);
  t.field("errorNotification", &M::errorNotification);
  t.field("commandLine", &M::commandLine);
  t.field("showingLogs", &M::showingLogs);
  t.field("showingWarnings", &M::showingWarnings);
  t.field("showingErrors", &M::showingErrors);
  t.method("CleanAllLogs", &M::CleanAllLogs);
  t.method("RebuildLayout", &M::RebuildLayout);
  t.staticField("instance", &M::instance);
}
