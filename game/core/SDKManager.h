// Base of the service managers (haptics, analytics): they live in the start-up scene,
// are initialised once by Initialize and then serve every level. Each writes its
// diagnostics through one prefixed log line that its verbose switch turns on.
#pragma once
#include <string>

#include "engine/core/Reflect.h"

namespace Quillfern::Managers {

class SDKManager : public eng::Component {
 public:
  bool verboseLogging = false;
  std::string managerName;
  bool _enabled = false;  // offered to managers; nothing in the game acts on it

  template <class T>
  static void BaseFields(eng::FieldList<T>& f) {
    TIDY_FIELD(f, verboseLogging);
    TIDY_FIELD(f, managerName);
    TIDY_FIELD(f, _enabled);
  }

  bool IsEnabled() const { return _enabled; }
  virtual void Init() = 0;
  void ToggleEnabled();

 protected:
  // "[Quillfern/<managerName>] <message>", only with verboseLogging.
  void DebugLog(const std::string& message);
  // The start-up every manager opens with: a default name and the first log line.
  void InitBase();
};

}  // namespace Quillfern::Managers
