#!/usr/bin/env bash
# The economy's tuning table. The bot plays the whole game as a player meets it (a phone,
# a fresh save, the start-up scene, every level of the list through the success panel's
# Continue, upgrades carried on) and for each level the table gives:
#   pieces  pieces laid out that count, per field ("x2" etc.: each counts its level + 1);
#           optional fields are named, not counted
#   need    load units the level asks for
#   prices  gold for the target gate paid now, trash for way and star gates, gold for pads
#           and for land tiles (from the settings' landPrice)
#   yield   gold the level paid until its success panel: its sales and coins (robots'
#           deliveries not counted)
#   minutes game time from the level's load to its success panel
#   gold    gold left at the success panel
#   upgrades owned then: capacity/power/range and machine capacity/speed
#   tools/tuning-table.sh [SEED] [PROGRAM]      (defaults: 1, build/release/apps/tidyisles/tidyisles)
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${1:-1}
game=${2:-build/release/apps/tidyisles/tidyisles}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=$(($(grep -c '"path"' assets/scenes.json) - 1))  # the start-up scene is no level
run=(--headless --level 0 --autoplay --phone --seed "$seed" --dt 0.0333333333)

# 1. The whole run, traced until the scene after the last level loads: when each level
#    loaded and when its success panel came.
"$game" "${run[@]}" --seconds $((levels * 600)) --trace 2>/dev/null |
  awk -v last="$levels" '
    / scene / { f = substr($1, 4) + 0; n = $NF; gsub(/[()]/, "", n); n += 0
                if (n == 0) next; if (done) exit; print "load", n, f, $4; if (n == last) lastSeen = 1 }
    / event Success\(\)/ { print "success", substr($1, 4) + 0; if (lastSeen) done = 1 }
    / event CurrencyChanged\((Vacume|Dirt), -/ { a = $NF; gsub(/[^0-9]/, "", a); print "sold", a }
    / event ItemCollected\(Coin\)/ { print "coin" }' >"$work/times" || true
coin=$(grep -o '"goldsPerCoin": *[0-9]*' assets/settings/GameSettings.json | grep -o '[0-9]*$')
awk -v coin="$coin" '
     $1 == "load" { n = $2; load[n] = $3; name[n] = $4; units[n] = 0; coins[n] = 0 }
     $1 == "sold" && n && !(n in ok) { units[n] += $2 }
     $1 == "coin" && n && !(n in ok) { coins[n] += 1 }
     $1 == "success" && n && !(n in ok) { ok[n] = $2; print n, name[n], load[n], $2, int(units[n] / 10 + coins[n] * coin) }' \
  "$work/times" >"$work/levels"
[ -s "$work/levels" ] || { echo "tuning-table: the bot finished no level" >&2; exit 1; }

# 2. The same run again (it is deterministic), dumping each level's fields, gates and
#    stations just after its load and its progress text at its success.
dumps=()
while read -r n name load success yield; do
  scene=$(node -e 'const l = require("./assets/scenes.json").scenes; console.log(l[+process.argv[1]].path)' "$n")
  for path in $(node -e '
      const s = require("./assets/" + process.argv[1]);
      const want = o => JSON.stringify(o).match(/"(Spawner|GateSystem|Station|LandCreator)"|prefabs\/(gates|stations)\//);
      for (const o of s.objects) if (o.name && want({...o, children: undefined})) console.log(o.name);' "$scene"); do
    dumps+=(--dump "$path@$((load + 3))")
  done
  dumps+=(--dump "Hud/Safe/Info/Present/Text@$success")
done <"$work/levels"
last=$(tail -1 "$work/levels" | awk '{ print $4 }')
"$game" "${run[@]}" --frames "$last" --trace "${dumps[@]}" 2>/dev/null | grep ' dump ' >"$work/dumps" || true

# 3. The saved gold and upgrades at each success: the run stopped there, with a save file.
while read -r n name load success yield; do echo "$n $success"; done <"$work/levels" |
  xargs -P 4 -n 2 sh -c '"$0" '"${run[*]}"' --frames "$2" --prefs "'"$work"'/prefs-$1.json" >/dev/null 2>&1' "$game" ||
  echo "tuning-table: a run to a success panel failed; its gold and upgrades read ?" >&2

node - "$work" <<'EOF'
const fs = require("fs");
const work = process.argv[2];
const levels = fs.readFileSync(`${work}/levels`, "utf8").trim().split("\n").map(l => l.split(" "));
const dumps = fs.readFileSync(`${work}/dumps`, "utf8").trim().split("\n").map(line => {
  const m = line.match(/^\[f=(\d+) [^\]]*\] dump (\S+) (.*)$/);
  return m && m[3][0] === "{" ? { frame: +m[1], path: m[2], object: JSON.parse(m[3]) } : null;
}).filter(Boolean);
// "land 3 to 8 gold": the settings' land price from the second tile to the last of a
// straight curve.
const landPrice = (() => {
  const curve = JSON.parse(fs.readFileSync("assets/settings/GameSettings.json", "utf8")).landPrice;
  return curve && curve.linear ? `land ${Math.floor(curve.linear[1])} to ${Math.floor(curve.linear[3])} gold` : "land priced";
})();
const fieldsOf = (object, type) => (object.components.find(c => c.type === type) || {}).fields;
const rows = [["level", "pieces", "need", "prices", "yield", "minutes", "gold", "upgrades"]];
for (const [n, name, load, success, yieldGold] of levels) {
  const at = dumps.filter(d => d.frame === +load + 3);
  const pieces = [], prices = [];
  for (const d of at) {
    const spawner = fieldsOf(d.object, "Spawner"), gate = fieldsOf(d.object, "GateSystem");
    const station = fieldsOf(d.object, "Station");
    if (spawner && spawner.optional) pieces.push(`(${d.path})`);
    else if (spawner) {
      const total = +(spawner.infobar.match(/calculated total: (\d+)/) || [0, 0])[1];
      pieces.push(`${total / (spawner.level + 1)}` + (spawner.level ? `x${spawner.level + 1}` : ""));
    }
    if (gate && gate.targetMode) prices.push(`target ${gate.price} gold`);
    else if (gate && gate.endMode) prices.push("end gate");
    else if (gate) prices.push(`${gate.starMode ? "star" : "way"} ${gate.price} trash`);
    if (station && station.currentlockStation) prices.push(`pad ${station.unlockPrice} gold`);
    if (fieldsOf(d.object, "LandCreator")) prices.push(landPrice);
  }
  const text = dumps.find(d => d.frame === +success && d.path.endsWith("Present/Text"));
  const need = text ? (fieldsOf(text.object, "Text").text.split(" / ")[1] || "?") : "?";
  let save = null;
  try { save = JSON.parse(fs.readFileSync(`${work}/prefs-${n}.json`, "utf8")); } catch (e) {}
  const get = k => save ? save[k] || 0 : "?";
  rows.push([`${n} ${name}`, pieces.join(" + "), need, prices.join(", "), yieldGold,
             ((success - load) / 30 / 60).toFixed(1), `${get("Gold")}`,
             `${get("CapacityLevel")}/${get("ToolPower")}/${get("ToolRange")} ${get("MachineCapacity")}/${get("MachineSpeed")}`]);
}
const width = rows[0].map((_, i) => Math.max(...rows.map(r => r[i].length)));
for (const r of rows) console.log("| " + r.map((c, i) => c.padEnd(width[i])).join(" | ") + " |");
EOF
