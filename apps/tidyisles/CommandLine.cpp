/*
 * Turns the arguments into one run and its exit status, settling parse errors, then help, then a
 * missing --headless before the headless runner starts.
 */
#include "apps/tidyisles/CommandLine.h"

#include "apps/tidyisles/ExitStatus.h"
#include "apps/tidyisles/HeadlessRun.h"

namespace tidy {

int RunCommandLine(const std::vector<std::string>& args, const std::filesystem::path& programDir, std::ostream& out,
                   std::ostream& err) {
  Options options;
  // Only parsing is wrapped here; whatever RunHeadless throws is not turned into a status by this
  // function.
  if (const int status = RunWithStatus(err,
                                       [&] {
                                         options = ParseOptions(args);
                                         return kExitOk;
                                       });
      status != kExitOk)
    return status;
  if (options.help) {
    out << UsageText();
    return kExitOk;
  }
  if (!options.headless) {
    err << "tidyisles: this build has no window; run with --headless (tidyisles --help lists the options)\n";
    return kExitUsage;
  }
  return RunHeadless(options, programDir, out, err);
}

}  // namespace tidy
