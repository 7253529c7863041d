-- The daily hello, as pages send it: plain text, no answer read.
dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "report.lua")

local platforms = {"web", "windows", "android"}
local sent = 0

function request()
  sent = sent + 1
  local body = string.format('{"g":"glintara","p":"%s","n":%d}', platforms[sent % 3 + 1], sent % 5 == 0 and 1 or 0)
  return wrk.format("POST", "/api/hello", {["Content-Type"] = "text/plain"}, body)
end
