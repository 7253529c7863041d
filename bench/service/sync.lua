-- Syncs as players send them: many keys, three devices on each, every device counting its seq
-- up, small gem changes, a small inventory, one season and the daily cycle. Each key comes from
-- an address of its own (X-Forwarded-For; the service runs with --forwarded-for), as players do,
-- so the service's limits per address see a crowd, not one client.
dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "report.lua")

local keysPerThread = 2000
local devicesPerKey = 3
local alphabet = "0123456789abcdefghjkmnpqrstvwxyz"
local items = {"hat-star", "trail-spark", "frame-gold", "board-night", "hat-crown"}

local threads = 0
function setup(thread)
  thread:set("threadIndex", threads)
  threads = threads + 1
end

-- Distinct text for a distinct number: `width` characters of the key alphabet.
local function spell(n, width)
  local out = {}
  for i = 1, width do
    local c = n % 32
    out[i] = alphabet:sub(c + 1, c + 1)
    n = math.floor(n / 32)
  end
  return table.concat(out)
end

local sent = 0

function request()
  local key = sent % keysPerThread
  local device = math.floor(sent / keysPerThread) % devicesPerKey
  local seq = math.floor(sent / (keysPerThread * devicesPerKey)) + 1
  sent = sent + 1
  local player = threadIndex * keysPerThread + key
  local inv = {}
  for i = 1, (player + seq) % #items + 1 do inv[i] = '"' .. items[i] .. '"' end
  local body = string.format(
    '{"game":"glintara","delta":%d,"seq":%d,"inv":[%s],' ..
    '"seasons":{"2026-winter":{"pts":%d,"free":[0,1],"prem":[]}},' ..
    '"daily":{"last":"2026-12-%02d","step":%d,"total":%d},"join":false,' ..
    '"player":"nk_%s","device":"%s"}',
    (seq * 7 + device) % 41 - 10, seq, table.concat(inv, ","), seq * 15, seq % 28 + 1, seq % 7, seq,
    spell(player, 20), spell(player * devicesPerKey + device, 12))
  local address = string.format("10.%d.%d.%d", 128 + threadIndex, math.floor(player / 256) % 256, player % 256)
  return wrk.format("POST", "/api/sync", {["Content-Type"] = "application/json", ["X-Forwarded-For"] = address}, body)
end
