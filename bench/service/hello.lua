-- The daily hello, as pages send it: plain text, no answer read. From 20,480 addresses per
-- thread (X-Forwarded-For), as a day's players would send them: enough that none reaches the
-- service's rate per address below about 40,000 hellos a second, few enough that the limiter
-- keeps them all.
dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "report.lua")

local platforms = {"web", "windows", "android"}
local sent = 0

local threads = 0
function setup(thread)
  thread:set("threadIndex", threads)
  threads = threads + 1
end

function request()
  sent = sent + 1
  local body = string.format('{"g":"glintara","p":"%s","n":%d}', platforms[sent % 3 + 1], sent % 5 == 0 and 1 or 0)
  local address = string.format("10.%d.%d.%d", threadIndex % 128, math.floor(sent / 256) % 80, sent % 256)
  return wrk.format("POST", "/api/hello", {["Content-Type"] = "text/plain", ["X-Forwarded-For"] = address}, body)
end
