/*
 * Gives problems in one file's data their place: file, object and field. Fail and Warn take the
 * place from where as it stands when they are called, so a reader sets it before it looks at a
 * value. LoadAssetFile makes the asset first, then runs the fixups queued on the way.
 */
#include "engine/scene/FileLoadContext.h"

#include "engine/core/Engine.h"

namespace eng {

void FileLoadContext::Warn(const std::string& message) {
  assets_.engine().log().Warning(LoadErrorAt(shownName_, where.object, where.field, message).what());
}

GameObject* FileLoadContext::ResolveObject(const Json& ref) {
  if (ref.is_object() && ref.contains("prefab")) return Prefab(PrefabPath(ref["prefab"]));
  Fail("an asset file can't refer to scene objects, only to prefabs like {\"prefab\": \"prefabs/Piece.json\"}");
}

std::shared_ptr<void> FileLoadContext::LoadAsset(const std::string& path, std::type_index type,
                                                 const AssetMaker& make) {
  return FromLibrary([&] { return assets_.Asset(path, type, make); });
}

void FileLoadContext::Fail(const std::string& message) {
  throw LoadErrorAt(shownName_, where.object, where.field, message);
}

std::string FileLoadContext::TextOf(const std::string& key) {
  if (!assets_.strings().Has(key)) Fail("no text \"" + key + "\" in the string table (assets/text/en.json)");
  return assets_.strings().Format(key);
}

std::shared_ptr<void> FileLoadContext::LoadAssetFile(const Json& data, const AssetMaker& make) {
  return Guarded([&] {
    std::shared_ptr<void> asset = make(data, *this);
    RunDeferred();
    return asset;
  });
}

void FileLoadContext::RunDeferred() {
  // The size is read on each pass because a fixup may add another. Each is moved out before its
  // call, since growing the vector could relocate it while it runs.
  for (size_t i = 0; i < deferred_.size(); ++i) {
    auto fixup = std::move(deferred_[i]);
    fixup();
  }
  deferred_.clear();
  where = {};
}

std::string FileLoadContext::PrefabPath(const Json& path) {
  if (!path.is_string()) Fail("expected a prefab path like \"prefabs/Piece.json\", got " + Brief(path));
  return FromLibrary([&] { return AssetLibrary::CheckedPath(path.get<std::string>()); });
}

GameObject* FileLoadContext::Prefab(const std::string& checkedPath) {
  return FromLibrary([&] { return assets_.Prefab(checkedPath); });
}

std::string FileLoadContext::Brief(const Json& value) {
  std::string text = value.dump();
  if (text.size() <= 60) return text;
  // Leaves room for the three dots within 60 bytes. If byte 57 is the second of a character, cut
  // goes back to 56 and the whole character is left out.
  size_t cut = 57;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
  return text.substr(0, cut) + "...";
}

}  // namespace eng
