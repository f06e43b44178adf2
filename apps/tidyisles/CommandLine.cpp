/*
 * Turns the arguments into a headless run, or into a message and an exit status when there is
 * nothing to run.
 */
#include "apps/tidyisles/CommandLine.h"

#include "apps/tidyisles/HeadlessRun.h"

namespace tidy {

int RunCommandLine(const std::vector<std::string>& args, const std::filesystem::path& programDir, std::ostream& out,
                   std::ostream& err) {
  Options options;
  try {
    options = ParseOptions(args);
  } catch (const OptionsError& e) {
    err << "tidyisles: " << e.what() << "\n" << kUsageLine;
    return kExitUsage;
  }
  // Tested before headless: ParseOptions returns at once on --help, leaving headless unset even
  // when it was given.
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
