#!/usr/bin/env bash
# Rebuilds the seed corpora of the fuzz targets from the project's own assets (fuzz/corpus/<target>/).
# Run from anywhere after a default build (cmake --preset default); it builds nestwork_fuzz_seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=fuzz/corpus
copy() {  # copy TARGET FILES...
  local target=$1; shift
  mkdir -p "$corpus/$target"
  for f in "$@"; do cp "$f" "$corpus/$target/$(echo "${f#assets/}" | tr / _)"; done
}
copy scene assets/scenes/*.scene.json
copy template $(find assets -name '*.template.json' | sort)
copy material $(find assets -name '*.material.json' | sort)
copy data_asset $(find assets -name '*.asset.json' | sort)
copy level_data $(grep -l '"type": "LevelData"' $(find assets -name '*.asset.json') | sort)
copy texture $(find assets -name '*.png' | sort)
# The sound effects (the music loop is left out: a long file makes each run slow, and its header
# is the same as the effects').
copy wav_clip $(find assets -name '*.wav' -size -100k | sort)
mkdir -p "$corpus/font_description" "$corpus/remote_config" "$corpus/font"
echo '{"systemFile": "dejavu/DejaVuSans.ttf", "size": 32}' > "$corpus/font_description/dejavu.font.json"
echo '{"systemFile": "dejavu/DejaVuSans-Bold.ttf"}' > "$corpus/font_description/bold.font.json"
cat > "$corpus/remote_config/game.json" <<'JSON'
{"cradleMoveSpeed": 3.5, "repeat_level_start": "2", "isDebugMode": false, "level_funnel": "first_home-second_home",
 "adv_enabled": true, "intersitital_start_level": 2, "interstitial_n_level": 1, "interstitial_mute_time": "30",
 "banner_active": "TRUE", "all_items_are_unlocked": 0}
JSON
# Saved string arrays of the store, as it saves them: unlocked items, nothing, characters outside
# the basic plane (two UTF-16 units each).
mkdir -p "$corpus/string_array"
python3 - "$corpus/string_array" <<'PY'
import base64, sys
def saved(items):
    units = [len(s.encode('utf-16-le')) // 2 for s in items]
    return base64.b64encode(bytes([3] + units)).decode() + '|' + ''.join(items)
for name, items in {'unlocked.txt': ['dog_1', 'dog_2', 'cat_1'], 'empty.txt': [],
                    'wide.txt': ['caf\u00e9', '\U0001F436 dog']}.items():
    open(f'{sys.argv[1]}/{name}', 'w', encoding='utf-8').write(saved(items))
PY
# The game's font (DejaVu Sans), cut down to a few glyphs with kerning pairs so that each run is quick.
if command -v pyftsubset > /dev/null; then
  pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --text="AVWaTo.? fi" --layout-features='*' \
    --output-file="$corpus/font/dejavu_subset.ttf"
  pyftsubset /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf --text="Level 1234567890" \
    --output-file="$corpus/font/dejavu_bold_digits.ttf"
else
  echo "make_seeds: pyftsubset (Debian package fonttools) not found; font seeds left as they are" >&2
fi
# The models that exercise the reader as real exports do (the meshopt-compressed one comes next).
python3 scripts/make_test_models.py > /dev/null
cmake --build build --target nestwork_fuzz_seeds > /dev/null
build/fuzz/nestwork_fuzz_seeds assets fuzz
