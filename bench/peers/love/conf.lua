-- The window LÖVE opens is never shown a frame: the workload draws into a canvas (see main.lua).
function love.conf(t)
    t.identity = "wexolo-peer"
    t.window.title = "wexolo peer"
    t.window.width = 450
    t.window.height = 800
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.video = false
end
