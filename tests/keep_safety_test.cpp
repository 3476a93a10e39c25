// The data folder under faults: damaged and hostile files, a full disk, a
// read-only folder, and two copies of the program on one folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "cli/batch.h"
#include "cli/verify.h"
#include "keep/remembered_inputs.h"
#include "keep/scenario.h"
#include "keep/tape_file.h"
#include "tests/calc_run.h"
#include "tests/keep_fixture.h"

namespace vertora {
namespace {

using Fields = std::map<std::string, std::string>;

// The present values of the entries in tape files, each as often as found.
std::multiset<int> PresentValues(std::initializer_list<fs::path> files) {
  // A multiset rather than a set, so an entry found in both the live and the rotated file counts
  // twice, and a comparison with 1..N catches doubled entries as well as lost ones.
  std::multiset<int> values;
  for (const fs::path& file : files) {
    // Lines that ReadTape cannot read do not appear in entries, so a damaged line shows up here as
    // a missing value.
    for (const TapeEntry& entry : ReadTape(Read(file)).entries) {
      for (const auto& [name, text] : entry.fields) {
        // Only the "pv" field is counted; the tests tell their sample entries apart by it.
        if (name == "pv") values.insert(std::stoi(text));
      }
    }
  }
  return values;
}

// Runs `work` in a child process; returns its pid.
template <typename Work>
pid_t Spawn(Work work) {
  // The child gets a copy of the parent's memory, so a lambda capturing by reference sees the
  // parent's variables as they stood at the fork.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Failures from EXPECT in the child are recorded only in the child's copy of the test state,
    // so the exit code is the one way they reach the parent.
    work();
    ::_exit(testing::Test::HasFailure() ? 1 : 0);
  }
  // Only the parent gets here; the child always leaves through _exit.
  return pid;
}

// Blocks until the child ends, and is true only if it exited normally with status 0; a child
// killed by a signal fails WIFEXITED.
bool Succeeded(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Removes the fault hook however the test ends.
struct FaultHookScope {
  explicit FaultHookScope(FileFaultHook hook) { SetFileFaultHookForTesting(std::move(hook)); }
  // Resetting the hook in the destructor means an ASSERT that returns early still leaves later
  // file work in this process unhooked.
  ~FaultHookScope() { SetFileFaultHookForTesting({}); }
};

TEST(KeepRememberedInputs, DamagedFileKeepsWhatCanBeReadAndIsSetAside) {
  // A whole TVM object followed by a comma, so the tail each case appends decides whether the rest
  // parses; roa is a valid tail.
  const std::string tvm = R"({"TVM": {"n": "360", "pv": "777"}, )";
  const std::string roa = R"("ROA_3_2": {"net_profit": "5"}})";
  const struct {
    const char* what;
    std::string bytes;
    bool tvmSurvives;
  } cases[] = {
      {"invalid UTF-8", tvm + R"("ROA_3_2": {"net_profit": "5\xFF"}})", true},
      {"cut short", tvm + roa.substr(0, 12), true},
      {"garbage", "\x01\x02 not JSON at all", false},
      {"a value no form has", tvm + R"("ROA_3_2": {"net_profit": 5}})", true},
      {"a field longer than any form needs",
       tvm + R"("ROA_3_2": {"net_profit": ")" + std::string(kMaxKeptFieldBytes + 1, '1') + "\"}}",
       true},
      {"over 64 MiB", "", true},  // made below, sparse
  };
  // Each case expects no fault, a notice naming the set-aside copy, and TVM kept unless nothing
  // before the damage can be read.
  for (const auto& [what, bytes, tvmSurvives] : cases) {
    SCOPED_TRACE(what);
    // A fresh folder per case keeps one case's ".damaged" files from changing the next case's
    // numbering.
    const ScratchFolder folder;
    const fs::path file = folder / "inputs.json";
    // Structured bindings are named into the lambda: clang 14 captures none.
    const auto damage = [&, &bytes = bytes] {
      // An empty bytes field stands for the oversize case: the valid TVM text is written, then
      // resize_file pads it with zero bytes to one past the limit.
      Write(file, bytes.empty() ? tvm : bytes);
      if (bytes.empty()) fs::resize_file(file, kMaxInputsFileBytes + 1);
    };
    damage();
    // The damaged bytes are kept for comparison, but not in the oversize case, which would read
    // more than 64 MiB into memory.
    const std::string damaged = bytes.empty() ? "" : Read(file);
    const InputsRead loaded = LoadRememberedInputs(file);
    EXPECT_EQ(loaded.fault, "");
    EXPECT_NE(loaded.notice.find("inputs.json.damaged"), std::string::npos) << loaded.notice;
    if (bytes.empty()) {
      // The oversize copy is compared by size alone.
      EXPECT_EQ(fs::file_size(folder / "inputs.json.damaged"), kMaxInputsFileBytes + 1);
    } else {
      EXPECT_EQ(Read(folder / "inputs.json.damaged"), damaged);
    }
    const Fields tvmKept = {{"n", "360"}, {"pv", "777"}};
    // Of the cases, only "garbage" loses TVM; every other case keeps the object read before the
    // damage.
    EXPECT_EQ(loaded.forms.contains("TVM"), tvmSurvives);
    if (tvmSurvives) {
      EXPECT_EQ(loaded.forms.at("TVM"), tvmKept);
    }

    // Closing another form keeps TVM's inputs; a second damaged file does
    // not replace the first one set aside.
    damage();
    InputsRead read;
    // The file is damaged again while inputs.json.damaged already exists, so writing is expected
    // to set it aside as inputs.json.damaged.2, leaving the first copy untouched.
    ASSERT_EQ(RememberFormInputs(file, "DEBT_RATIO", {{"total_debt", "9"}}, read), "");
    EXPECT_NE(read.notice.find("inputs.json.damaged.2"), std::string::npos) << read.notice;
    const InputsRead after = LoadRememberedInputs(file);
    // After that write the file is whole again, so loading it raises no notice.
    EXPECT_EQ(after.notice, "");
    EXPECT_EQ(after.forms.contains("TVM"), tvmSurvives);
    EXPECT_EQ(after.forms.at("DEBT_RATIO"), (Fields{{"total_debt", "9"}}));
  }
}

TEST(KeepRememberedInputs, FileThatCannotBeReadIsNeverWrittenOver) {
  const ScratchFolder folder;
  const fs::path file = folder / "inputs.json";
  // A writer-less fifo blocks any open for reading, so a call that opened it would hang here.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // would block a reader that waits
  const auto start = std::chrono::steady_clock::now();
  InputsRead read;
  const std::string fault = RememberFormInputs(file, "TVM", {{"n", "1"}}, read);
  EXPECT_NE(fault.find("not a regular file"), std::string::npos) << fault;
  EXPECT_NE(fault.find("left as it is"), std::string::npos) << fault;
  // The fifo must still be there, not replaced by a regular file holding the new inputs.
  EXPECT_TRUE(fs::is_fifo(file));
  // Returning within two seconds shows the fifo was turned away without waiting on it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(KeepRememberedInputs, NoValueIsNeverKeptAndAnOldOneReopensEmpty) {
  const ScratchFolder folder;
  const fs::path file = folder / "inputs.json";
  Write(file, R"({"TVM": {"n": "NaN", "pv": "5"}})");
  // "NaN" is dropped as if the field were never kept, while pv beside it survives.
  EXPECT_EQ(LoadRememberedInputs(file).forms.at("TVM"), (Fields{{"pv", "5"}}));
  InputsRead read;
  ASSERT_EQ(
      RememberFormInputs(file, "ROA_3_2", {{"net_profit", "NaN"}, {"total_assets", "4"}}, read),
      "");
  // Writing drops a "NaN" value as well, so it never reaches the file.
  EXPECT_EQ(Read(file).find("NaN"), std::string::npos) << Read(file);

  const FormSpec& tvm = *FindForm("TVM");
  HeadlessRequest run;
  run.fields = {{tvm.inputNamed("n")->id, u"NaN"}, {tvm.inputNamed("pv")->id, u"5"}};
  const std::string saved = ScenarioText(tvm, run);
  EXPECT_EQ(saved.find("NaN"), std::string::npos) << saved;
  std::string old = saved;
  // The saved text is expected to hold n as `"n": ""` (7 characters); putting "NaN" back there
  // makes a file as an older save would have written it.
  old.replace(old.find("\"n\": \"\""), 7, "\"n\": \"NaN\"");
  // A "NaN" read from an older scenario opens as empty text, not as a value.
  EXPECT_EQ(ParseScenario(old).run.fields,
            (std::vector<std::pair<int, std::u16string>>{{tvm.inputNamed("n")->id, u""},
                                                         {tvm.inputNamed("pv")->id, u"5"}}));
}

TEST(KeepFolder, TemporariesLeftByAKillAreRemovedAndNothingElse) {
  const ScratchFolder folder;
  // Three names are a kept file's name plus a six-character tail and count as temporaries;
  // notes.txt.a1B2c3 has such a tail, but notes.txt is not among the kept names, so it stays.
  for (const char* name : {"inputs.json.a1B2c3", "tape.jsonl.Zz9yX8", "tape.1.jsonl.q1w2e3",
                           "inputs.json", "inputs.json.damaged", "notes.txt.a1B2c3"}) {
    Write(folder / name, "x");
  }
  RemoveLeftTemporaries(folder.path(), {"inputs.json", "tape.jsonl", "tape.1.jsonl"});
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    left.insert(entry.path().filename().string());
  }
  // keep.lock is expected in the folder afterwards as well.
  EXPECT_EQ(left, (std::set<std::string>{"inputs.json", "inputs.json.damaged", "notes.txt.a1B2c3",
                                         "keep.lock"}));
}

// A full disk fails writes; a read-only folder fails making files (root
// writes into a folder whose mode forbids it, so the hook stands in); a
// nearly full disk takes an entry but not a copy of the tape.
TEST(KeepFolder, FullDiskAndReadOnlyFolderFailEveryWriteAndKeepEveryFile) {
  const struct {
    const char* what;
    FileStep step;
    int error;
    // Whether appending fails too: on the nearly full disk an append still goes through, but the
    // copy needed for rotation does not.
    bool appendFails;
  } faults[] = {{"full disk", FileStep::Write, ENOSPC, true},
                {"nearly full disk", FileStep::Write, ENOSPC, false},
                {"read-only folder", FileStep::Create, EROFS, false}};
  for (const auto& [what, step, error, appendFails] : faults) {
    SCOPED_TRACE(what);
    const ScratchFolder folder;
    TapeFile tape(folder / "tape.jsonl", 10);
    // Eleven entries, one over the cap of 10, so the next append crosses the point where the tape
    // rotates.
    for (int pv = 1; pv <= 11; ++pv) ASSERT_EQ(tape.append(SampleEntry(std::to_string(pv))), "");
    InputsRead read;
    ASSERT_EQ(RememberFormInputs(folder / "inputs.json", "TVM", {{"n", "1"}}, read), "");
    const std::string tapeBefore = Read(tape.path());
    const std::string inputsBefore = Read(folder / "inputs.json");
    {
      const FaultHookScope failing(
          [step = step, error = error, appendFails = appendFails](FileStep asked, const fs::path&) {
            const bool appending = asked == FileStep::Append;
            // ?: binds looser than ||, so the whole condition chooses. For the nearly full disk,
            // Append gives 0 and Write gives ENOSPC.
            return asked == step || (appending && appendFails) ? error : 0;
          });
      const std::string added = tape.append(SampleEntry("12"));  // and the tape would rotate
      // The expectation is exactly one of two outcomes: either the append fails and nothing
      // rotates, or the append succeeds and only the rotation fails, reported by rotationFault
      // instead of append's result.
      EXPECT_EQ(added.empty(), !appendFails) << added;
      EXPECT_EQ(tape.rotationFault().empty(), appendFails) << tape.rotationFault();
      EXPECT_NE(RememberFormInputs(folder / "inputs.json", "TVM", {{"n", "2"}}, read), "");
      const std::string seen = Read(tape.path());
      EXPECT_NE(tape.removeLines(seen, {{0, seen.find('\n')}}), "");
      EXPECT_NE(WriteFileAtomically(folder / "a.vertora", "{}"), "");
      // Every entry once, in one file or the other: nothing taken for added that was not.
      std::multiset<int> expected;
      // The twelfth entry counts only when its append reported success.
      for (int pv = 1; pv <= (appendFails ? 11 : 12); ++pv) expected.insert(pv);
      // Each entry is expected exactly once across the live and rotated files, whichever of them
      // holds it.
      EXPECT_EQ(PresentValues({tape.path(), tape.rotatedPath()}), expected);
    }
    EXPECT_EQ(Read(folder / "inputs.json"), inputsBefore);
    if (appendFails) {
      // The live tape is byte-for-byte unchanged only when the append failed; otherwise it gained
      // the twelfth line.
      EXPECT_EQ(Read(tape.path()), tapeBefore);
    }
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      left.insert(entry.path().filename().string());
    }
    // No temporary from a failed write is left behind.
    EXPECT_EQ(left, (std::set<std::string>{"tape.jsonl", "inputs.json", "keep.lock"}));
    // Writes succeed again once the disk has room.
    EXPECT_EQ(tape.append(SampleEntry("13")), "");
    EXPECT_EQ(RememberFormInputs(folder / "inputs.json", "TVM", {{"n", "3"}}, read), "");
  }
}

TEST(KeepTwoCopies, DeleteWhileTheOtherAppendsLosesNothing) {
  const ScratchFolder folder;
  const fs::path path = folder / "tape.jsonl";
  constexpr int kAppends = 120;
  // The child appends 120 entries while this process keeps deleting the first line it sees.
  const pid_t appender = Spawn([&] {
    TapeFile tape(path);
    for (int pv = 1; pv <= kAppends; ++pv) {
      EXPECT_EQ(tape.append(SampleEntry(std::to_string(pv))), "");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a user presses, then reads
    }
  });
  // The other copy deletes the oldest entry it has read, again and again.
  TapeFile window(path);
  std::multiset<int> deleted;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child runs; once it exits, status is filled and the
  // loop ends.
  while (::waitpid(appender, &status, WNOHANG) == 0) {
    const std::string seen = Read(path);
    const std::size_t end = seen.find('\n');
    // The file may not exist yet or may hold no whole line; the loop then simply reads again.
    if (end == std::string::npos) continue;
    const std::optional<TapeEntry> first = ParseTapeLine(seen.substr(0, end));
    ASSERT_TRUE(first);
    // removeLines gets both the bytes this copy read and the line's byte range, while the other
    // process keeps appending; it must delete just that line.
    ASSERT_EQ(window.removeLines(seen, {{0, end}}), "");
    for (const auto& [name, text] : first->fields) {
      if (name == "pv") deleted.insert(std::stoi(text));
    }
  }
  // This status comes from the waitpid call that ended the loop.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(deleted.size(), 2u);  // the two did take turns
  std::multiset<int> all = PresentValues({path});
  all.insert(deleted.begin(), deleted.end());
  std::multiset<int> expected;
  for (int pv = 1; pv <= kAppends; ++pv) expected.insert(pv);
  // Survivors plus deleted entries must be 1..120 exactly once, so a deletion took nothing the
  // appender added meanwhile.
  EXPECT_EQ(all, expected);
}

TEST(KeepTwoCopies, PressingThroughRotationLosesAndDoublesNothing) {
  const ScratchFolder folder;
  const fs::path path = folder / "tape.jsonl";
  constexpr int kPresses = 150;
  // 300 entries in all: several rotations, fewer than the two files keep.
  const auto press = [&](int first) {
    return Spawn([&, first] {
      // Both children use a cap of 200, so they rotate the same files.
      TapeFile tape(path, 200);
      for (int pv = first; pv < first + kPresses; ++pv) {
        EXPECT_EQ(tape.append(SampleEntry(std::to_string(pv))), "");
        EXPECT_EQ(tape.rotationFault(), "");
      }
    });
  };
  // The two ranges 1000.. and 2000.. never overlap, so a doubled or lost entry shows in the
  // multiset.
  const pid_t a = press(1000);
  const pid_t b = press(2000);
  ASSERT_TRUE(Succeeded(a));
  ASSERT_TRUE(Succeeded(b));
  std::multiset<int> expected;
  for (int pv = 0; pv < kPresses; ++pv) expected.insert({1000 + pv, 2000 + pv});
  const TapeFile tape(path, 200);
  EXPECT_EQ(PresentValues({tape.rotatedPath(), path}), expected);
  // The live file may run over the cap by up to a tenth: 200 + 20 = 220.
  EXPECT_LE(ReadTape(Read(path)).entries.size(), 220u);
}

TEST(KeepTwoCopies, RememberedInputsAreMergedPerForm) {
  const ScratchFolder folder;
  const fs::path file = folder / "inputs.json";
  const auto keep = [&](const char* form, const char* name) {
    return Spawn([&, form, name] {
      InputsRead read;
      for (int i = 1; i <= 40; ++i) {
        // Each child writes only its own form, 40 times, so the other form survives only if every
        // write merges with what is on disk.
        EXPECT_EQ(RememberFormInputs(file, form, {{name, std::to_string(i)}}, read), "");
      }
    });
  };
  const pid_t a = keep("TVM", "pv");
  const pid_t b = keep("ROA_3_2", "net_profit");
  ASSERT_TRUE(Succeeded(a));
  ASSERT_TRUE(Succeeded(b));
  const InputsRead read = LoadRememberedInputs(file);
  // 40 is the last value each child wrote; a write based on a stale read would have dropped the
  // other form or left an older number.
  EXPECT_EQ(read.forms.at("TVM"), (Fields{{"pv", "40"}}));
  EXPECT_EQ(read.forms.at("ROA_3_2"), (Fields{{"net_profit", "40"}}));
}

TEST(KeepHostileFiles, DuplicateKeysAreRefusedAsBatchRefusesThem) {
  const std::string head = R"({"format": "vertora-scenario", "version": 1, )";
  // One key given twice at the top level and one given twice inside "fields"; each is paired with
  // the exact message expected.
  const std::pair<std::string, std::string> cases[] = {
      {head + R"("form": "ROA_3_2", "form": "TVM"})", R"("form" is given twice; give it once)"},
      {head + R"("form": "TVM", "fields": {"n": "1", "n": "2"}})",
       R"(field "n" is given twice; give it once)"},
  };
  for (const auto& [bytes, message] : cases) {
    try {
      ParseScenario(bytes);
      ADD_FAILURE() << "opened: " << bytes;
    } catch (const ScenarioError& fault) {
      EXPECT_EQ(fault.what(), message);
    }
    std::string line = bytes;
    // Replacing the head with "{" drops format and version, giving the line shape that --verify
    // and --batch read.
    line.replace(0, head.size(), "{");
    const CalcRun verify = Calc({"--verify", "-"}, line + "\n");
    // Status 1 marks an entry that is refused or differs, as opposed to a file that cannot be
    // read.
    EXPECT_EQ(verify.status, 1);
    EXPECT_NE(verify.out.find(message), std::string::npos) << verify.out;
    const CalcRun batch = Calc({"--batch"}, line + "\n");
    // Batch reports the same message on its output, written the way JsonLine writes it.
    EXPECT_NE(batch.out.find(JsonLine(message)), std::string::npos) << batch.out;
  }
}

TEST(KeepHostileFiles, FifoIsRefusedAtOnceAndALongLineIsNoEntry) {
  const ScratchFolder folder;
  const fs::path fifo = folder / "x.vertora";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(ReadScenarioFile(fifo.string()), ScenarioError);
  const CalcRun run = Calc({fifo.string()});
  // Status 2 marks a file that cannot be read at all.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
  const CalcRun verify = Calc({"--verify", fifo.string()});
  EXPECT_EQ(verify.status, 2);
  EXPECT_NE(verify.err.find("not a regular file"), std::string::npos) << verify.err;
  // All three ways of opening the fifo together must return within two seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  const std::string entry = TapeLine(SampleEntry("1000"));
  const std::string huge =
      "{\"form\": \"TVM\", \"x\": \"" + std::string(kMaxTapeLineBytes, 'x') + "\"}\n";
  const CalcRun verified = Calc({"--verify", "-"}, entry + huge + entry);
  EXPECT_EQ(verified.status, 1);
  EXPECT_NE(verified.out.find("line 2:\n  cannot run today: longer than 16 MiB"), std::string::npos)
      << verified.out.substr(0, 200);
  // The oversize line still counts as replayed, as the one entry that differs from today.
  EXPECT_NE(verified.out.find("3 entries replayed, 1 differs"), std::string::npos);
  EXPECT_EQ(ParseTapeLine(huge), std::nullopt);
  TapeEntry tooLarge = SampleEntry("1");
  tooLarge.fields.emplace_back("note", std::string(kMaxTapeLineBytes, 'x'));
  // An entry whose line would exceed the limit is refused by append.
  EXPECT_NE(TapeFile(folder / "tape.jsonl").append(tooLarge), "");
  // The refused entry leaves no partial line: the tape is either absent or empty.
  EXPECT_FALSE(fs::exists(folder / "tape.jsonl") && fs::file_size(folder / "tape.jsonl") > 0);
}

}  // namespace
}  // namespace vertora
