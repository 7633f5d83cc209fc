// The log console: its commands and their answers, the rows it builds from the log (icons,
// shading, source locations, filters, traces) and lines logged on other threads.
#include <thread>

#include "OverlayFixture.h"
#include "devtools/SwitchLogVisibility.h"
#include "devtools/TraceLog.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

using namespace devtools_test;

namespace {

// Drives the console from both ends: command lines go in through SendCommand, or log entries go in
// and the rows built from them are read back. The console answers a command by writing to the same
// log that feeds its rows, so Answer empties the log before sending and then copies what arrived.
// Tests that index rows call CleanAllLogs first, because the indexes count from the oldest row
// still held. Rows for lines written through Log are read after a Step, while entries handed
// straight to LogMessageReceived have their rows at once.
class ConsoleTest : public OverlayTest {
 protected:
  // What the console answered to a line, as the log recorded it (kind and text).
  std::vector<std::pair<engine::LogType, std::string>> Answer(const std::string& line) {
    tw.log().Clear();
    console->SendCommand(line);
    std::vector<std::pair<engine::LogType, std::string>> out;
    for (const auto& e : tw.log().entries()) out.emplace_back(e.type, e.message);
    return out;
  }
  using Lines = std::vector<std::pair<engine::LogType, std::string>>;
  static constexpr engine::LogType kInfo = engine::LogType::Log;
  static constexpr engine::LogType kError = engine::LogType::Error;
};

}  // namespace

TEST_F(ConsoleTest, ListSumAndTheirUsageErrors) {
  // The listing is compared whole and in order, so a new or renamed built-in command needs its row
  // here. The two figures are the fewest and the most parameters the command takes.
  const Lines list = {{kInfo, "<color=#FFB300>LS</color> > parameters 0/0"},
                      {kInfo, "<color=#FFB300>SUM</color> > parameters 2/2"},
                      {kInfo, "<color=#FFB300>GGV</color> > parameters 1/1"}};
  struct Case {
    const char* line;
    Lines answer;
  };
  // The large sum shows that the result is wider than 32 bits: 2147483647+1 would overflow an int.
  // In the usage errors the plural "s" appears from two parameters up. An empty line, or one that
  // begins with a space, gets no answer at all, not even the not-found error.
  const Case cases[] = {
      {"ls", list},
      {"LS", list},  // the word is lower-cased before the search
      {"sum 2 3", {{kInfo, "<color=#FFB300>SUM:</color> 2+3=5"}}},
      {"sum -4 10", {{kInfo, "<color=#FFB300>SUM:</color> -4+10=6"}}},
      {"sum 2147483647 1", {{kInfo, "<color=#FFB300>SUM:</color> 2147483647+1=2147483648"}}},
      {"ls x", {{kError, "<color=#FF5050>ERROR: ls requires exactly 0 parameter</color>"}}},
      {"sum 1", {{kError, "<color=#FF5050>ERROR: sum requires exactly 2 parameters</color>"}}},
      // Two spaces make an empty third parameter.
      {"sum 2  3", {{kError, "<color=#FF5050>ERROR: sum requires exactly 2 parameters</color>"}}},
      {"ggv", {{kError, "<color=#FF5050>ERROR: ggv requires exactly 1 parameter</color>"}}},
      {"jump 3", {{kError, "<color=#FF5050>ERROR: Command jump not found!</color>"}}},
      {"", {}},
      {" ls", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer(c.line), c.answer) << '"' << c.line << '"';
}

TEST_F(ConsoleTest, SumWithSomethingThatIsNoNumberStopsAtTheParseError) {
  const auto answer = Answer("sum a 3");
  // Stops here if nothing was logged, since the next lines read answer[0]. A failed parse arrives
  // as an Exception entry, unlike the console's own usage errors, which are of kind Error.
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].first, engine::LogType::Exception);
  EXPECT_NE(answer[0].second.find("\"a\" is not a whole number"), std::string::npos);
  // Answer clears the log only before the command, so the log still holds this command's output
  // and can be searched for a result line.
  EXPECT_FALSE(tw.log().Contains("SUM:"));
}

TEST_F(ConsoleTest, GlobalVariablesOfAKnownTypeAndAnUnknownOne) {
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogDensity = 0.25f;
  const auto answer = Answer("ggv RenderSettings");
  std::vector<std::string> names;
  for (const auto& [type, text] : answer) {
    EXPECT_EQ(type, kInfo);
    // Each answer reads "name: value", so cutting at the first colon turns "fogDensity: 0.25" into
    // "fogDensity".
    names.push_back(text.substr(0, text.find(':')));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ambientSkyColor", "ambientEquatorColor", "ambientGroundColor", "fog",
                                             "fogColor", "fogDensity"}));
  // These two must come before the next Answer, which wipes the log. Booleans are printed with a
  // capital letter.
  EXPECT_TRUE(tw.log().Contains("fog: True"));
  EXPECT_TRUE(tw.log().Contains("fogDensity: 0.25"));

  EXPECT_EQ(Answer("ggv NoSuchManager"),
            (Lines{{kError, "<color=#FF5050>ERROR: Type NoSuchManager not found!</color>"}}));
}

TEST_F(ConsoleTest, AddedCommandsRunAfterTheBuiltInOnes) {
  std::vector<std::string> heard;
  // The handler writes to heard by reference, so heard has to outlive every run of the command. A
  // range of 1 to 3 also selects the "between" wording of the usage error instead of "exactly".
  Velmo::Console::AddCommand(Velmo::Command("echo", 1, 3, [&](const auto& p) { heard = p; }));
  Answer("Echo a b");
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Answer("echo"), (Lines{{kError, "<color=#FF5050>ERROR: echo requires between 1 and 3 parameters</color>"}}));
  // The refused call leaves just its error behind; no information line goes with it.
  EXPECT_TRUE(tw.log().Count(kInfo) == 0);
}

TEST_F(ConsoleTest, TheCommandLineRunsWhatWasSubmittedEmptiesItselfAndStaysOpenForTheNext) {
  debugger->ShowDebugger();
  debugger->SetActiveWindow(0);
  engine::InputField& field = *console->commandLine;
  // The field has to be in editing before text is inserted and submitted. InsertText alone runs
  // nothing; Submit does, and it empties the line.
  field.ActivateInputField();
  field.InsertText("sum 4 5");
  field.Submit();
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(tw.log().Contains("4+5=9"));
  // Still editing: the next line is typed straight away.
  ASSERT_TRUE(field.isFocused());
  field.OnTextInput("sum 1 2\n");  // typed, with the return key
  EXPECT_TRUE(tw.log().Contains("1+2=3"));
  // Leaving the line (a tap elsewhere) is not a return: what is half typed is not run.
  field.InsertText("sum 6 7");
  field.DeactivateInputField();
  EXPECT_FALSE(tw.log().Contains("6+7=13"));
  EXPECT_EQ(field.text(), "sum 6 7");
}

// Hiding the overlay ends an edit in it: the line it left focused took the keys, so the
// developer's space key did nothing until the line was tapped away from.
TEST_F(ConsoleTest, HidingTheOverlayEndsTheEditOnTheCommandLine) {
  debugger->ShowDebugger();
  debugger->SetActiveWindow(0);
  engine::InputField& field = *console->commandLine;
  engine::EventSystem& events = tw->GetSystem<engine::EventSystem>();
  events.SetSelectedGameObject(&field.sceneObject());  // tapped
  ASSERT_TRUE(field.isFocused());
  debugger->HideDebugger();
  // Both the field's own focus and the event system's selection have to be gone, and already when
  // HideDebugger returns: no frame is stepped in between.
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

TEST_F(ConsoleTest, RowsCarryIconsAlternatingShadeAndTheGameSourceLocation) {
  console->CleanAllLogs();
  // Keeps the assets path up to and including its last slash: "/src/assets" becomes "/src/", the
  // folder the made-up source paths below are built on.
  const std::string root = std::string(ISLEFORGE_ASSETS).substr(0, std::string(ISLEFORGE_ASSETS).rfind('/') + 1);
  engine::LogEntry fromGame{engine::LogType::Warning, "The forge is cold", {}};
  // The test's frame comes first and has "game/" inside its path, yet the row is expected to name
  // MaterialTaker.cpp. The folder therefore has to match at the start of the path below the root,
  // not anywhere in it.
  fromGame.stack = {{"TestBody", root + "tests/game/x.cpp", 7},
                    {"MaterialTaker::Tick()", root + "game/buildings/MaterialTaker.cpp", 42},
                    {"engine::World::Step(float)", root + "engine/core/World.cpp", 90}};
  // Neither an empty file name nor a system header counts as a game source, so this row shows the
  // bare message.
  engine::LogEntry fromNowhere{engine::LogType::Log, "plain", {{"main", "", 0}, {"f", "/usr/include/c++/vector", 9}}};
  // A relative path is accepted too, and its leading "../" steps are dropped for display.
  engine::LogEntry asCompiled{engine::LogType::Log, "built here", {{"Hub::Awake()", "../../game/core/Hub.cpp", 12}}};
  engine::LogEntry error{engine::LogType::Exception, "boom", {}};
  console->LogMessageReceived(fromGame);
  console->LogMessageReceived(fromNowhere);
  console->LogMessageReceived(error);
  console->LogMessageReceived(asCompiled);

  EXPECT_EQ(RowTexts(), (std::vector<std::string>{
                            "The forge is cold<size=18>\n(game/buildings/MaterialTaker.cpp:42)</size>", "plain", "boom",
                            "built here<size=18>\n(game/core/Hub.cpp:12)</size>"}));
  const auto& rows = console->rows();
  EXPECT_EQ(rows[0]->image->sprite, rows[0]->warningSprite);
  EXPECT_EQ(rows[1]->image->sprite, rows[1]->logSrite);
  // An Exception entry shares the error icon; it has none of its own.
  EXPECT_EQ(rows[2]->image->sprite, rows[2]->errorSprite);
  // Guards the three checks above, which would also hold if the icons were all the same sprite.
  EXPECT_NE(rows[0]->logSrite, rows[0]->errorSprite);
  const Color dark(0.13f, 0.13f, 0.13f, 1.0f);
  EXPECT_NE(rows[0]->background->color, dark);
  EXPECT_EQ(rows[1]->background->color, dark);
  EXPECT_NE(rows[2]->background->color, dark);
  // The row shows one location but keeps the full stack text for the trace window.
  EXPECT_EQ(rows[0]->trace(), fromGame.StackTraceText());
}

TEST_F(ConsoleTest, FiltersHideTheirKindOfRowsNowAndLater) {
  console->CleanAllLogs();
  Log::Info("info one");
  Log::Warning("warning one");
  Log::Error("error one");
  tw.Step();
  auto visible = [&] {
    std::vector<std::string> out;
    for (const auto& row : console->rows())
      if (row->sceneObject().activeSelf()) out.push_back(row->text->plainText().substr(0, row->text->plainText().find('\n')));
    return out;
  };
  EXPECT_EQ(visible(), (std::vector<std::string>{"info one", "warning one", "error one"}));

  SceneObject* warnings = tw->Find("Warnings", true);
  ASSERT_NE(warnings, nullptr);
  auto* toggle = warnings->GetComponent<Velmo::SwitchLogVisibility>();
  ASSERT_NE(toggle, nullptr);
  // Each call flips the filter for warnings: this one hides them, the next one shows them again.
  toggle->Switch(1);
  EXPECT_FALSE(console->showingWarnings);
  EXPECT_FLOAT_EQ(warnings->GetComponent<engine::CanvasGroup>()->alpha, 0.12f);
  Log::Warning("warning two");
  Log::Info("info two");
  tw.Step();
  EXPECT_EQ(visible(), (std::vector<std::string>{"info one", "error one", "info two"}));
  toggle->Switch(1);
  // "warning two" was logged while warnings were hidden, yet it counts now: its row was built
  // inactive, not dropped. That makes the three first rows plus the two later ones.
  EXPECT_EQ(visible().size(), 5u);

  console->CleanAllLogs();
  tw.Step();
  EXPECT_TRUE(console->rows().empty());
}

TEST_F(ConsoleTest, ATappedRowOpensItsTraceAndTheCloseButtonShutsIt) {
  console->CleanAllLogs();
  console->LogMessageReceived({engine::LogType::Log, "with trace", {{"Hero::Run()", "game/player/Hero.cpp", 5}}});
  console->LogMessageReceived({engine::LogType::Log, "without", {}});
  Velmo::TraceLog& trace = *console->traceLog;

  console->rows()[0]->ShowTrace();
  // Gives the opening animation time to finish, so the scale and the backdrop's alpha are read at
  // their final values.
  tw.Advance(0.25f);
  EXPECT_TRUE(trace.sceneObject().activeSelf());
  EXPECT_EQ(trace.text->text, "Hero::Run() (at game/player/Hero.cpp:5)\n");
  EXPECT_NEAR(trace.main->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(trace.background->alpha, 0.6f, 1e-4f);

  trace.HideTraceLog();
  tw.Advance(0.1f);
  EXPECT_FALSE(trace.sceneObject().activeSelf());

  console->rows()[1]->ShowTrace();
  // A row with an empty stack still opens the window, with a fixed text in place of the trace. The
  // text is set at once, so no time has to pass first.
  EXPECT_EQ(trace.text->text, Velmo::TraceLog::kNoTrace);
}

TEST_F(ConsoleTest, LinesFromOtherThreadsWaitForTheMainThread) {
  console->CleanAllLogs();
  // Lets anything still waiting from before become rows now, so that it cannot be counted with the
  // threads' lines.
  tw.Step();
  std::thread worker([] {
    for (int i = 0; i < 50; ++i) Log::Info("from the loader thread " + std::to_string(i));
  });
  std::thread second([] {
    for (int i = 0; i < 50; ++i) Log::Warning("from the audio thread " + std::to_string(i));
  });
  // Both threads have finished before the rows are examined, so all 100 lines are already logged
  // and only the missing frame can explain the empty list.
  worker.join();
  second.join();
  // Nothing of the interface was touched off the main thread: the rows come with the next frame.
  EXPECT_TRUE(console->rows().empty());
  tw.Step();
  ASSERT_EQ(console->rows().size(), 100u);
  int loader = 0;
  // The two threads may interleave in any order, so lines are counted by how they begin and not by
  // position.
  for (const auto& text : RowTexts()) loader += text.rfind("from the loader thread", 0) == 0 ? 1 : 0;
  EXPECT_EQ(loader, 50);
}
