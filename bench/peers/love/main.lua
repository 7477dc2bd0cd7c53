-- The workload of bench/peers/common/PeerWorkload.h written the ordinary way with LÖVE 11.4: a canvas
-- of the frame, the background as an image, the marks in one static SpriteBatch, each ball drawn at
-- its body's position, and a love.physics world stepped once a frame. The constants and formulas repeat
-- PeerWorkload.h. The finish is GL's own glFinish, reached through LuaJIT's FFI after LÖVE's pending
-- batch is flushed. Argument: the mark count (2,000 by default).
-- Run: xvfb-run -a love bench/peers/love [marks] (scripts/bench peers runs it beside the others).

local ffi = require("ffi")
ffi.cdef [[ void glFinish(void); ]]
local gl = ffi.load("libGL.so.1")

local W, H = 450, 800
local FRAMES, WARM_UP = 600, 60
local BALLS, BALL_RADIUS, BALL_TEXTURE = 20, 14, 28
local MARK_TEXTURE, MARK_SCALE = 8, 0.7
local WALL, POST_COLUMNS, POST_ROWS, POST_SIDE = 10, 7, 8, 12
local STEP = 1 / 60

-- The LCG of PeerWorkload.h; exact in doubles.
local state = 12345
local function nextValue()
    state = (state * 1664525 + 1013904223) % 4294967296
    return state / 4294967296
end

local function byte(v)
    return v / 255
end

local function backgroundImage()
    local data = love.image.newImageData(W, H)
    data:mapPixel(function(x, y)
        -- Rows top-down, as the other programs upload theirs.
        local b = ((math.floor(x / 32) + math.floor(y / 32)) % 2) * 64 + 96
        return byte(math.floor(x * 255 / W)), byte(math.floor(y * 255 / H)), byte(b), 1
    end)
    return love.graphics.newImage(data)
end

local function discImage(side, r, g, b)
    local data = love.image.newImageData(side, side)
    local half = side / 2
    data:mapPixel(function(x, y)
        local dx, dy = x + 0.5 - half, y + 0.5 - half
        local edge = math.min(math.max(half - math.sqrt(dx * dx + dy * dy), 0), 1)
        return byte(r), byte(g), byte(b), byte(math.floor(255 * edge + 0.5))
    end)
    return love.graphics.newImage(data)
end

local function median(samples)
    table.sort(samples)
    return samples[math.floor(#samples / 2) + 1]
end

local function peakMegabytes()
    for line in io.lines("/proc/self/status") do
        local kilobytes = line:match("^VmHWM:%s+(%d+)")
        if kilobytes then
            return tonumber(kilobytes) / 1024
        end
    end
    return 0
end

local function run(markCount)
    local canvas = love.graphics.newCanvas(W, H)
    local background = backgroundImage()
    local ballImage = discImage(BALL_TEXTURE, 240, 240, 250)
    local markImage = discImage(MARK_TEXTURE, 40, 40, 40)

    -- LÖVE's y runs down: every y of the workload is flipped.
    local marks = love.graphics.newSpriteBatch(markImage, math.max(markCount, 1), "static")
    local half = MARK_TEXTURE / 2
    for _ = 1, markCount do
        local x = nextValue() * W
        local y = nextValue() * H
        marks:add(x, H - y, 0, MARK_SCALE, MARK_SCALE, half, half)
    end

    local world = love.physics.newWorld(0, 0, false)
    local ground = love.physics.newBody(world, 0, 0, "static")
    local function wall(cx, cy, w, h)
        local fixture = love.physics.newFixture(ground, love.physics.newRectangleShape(cx, H - cy, w, h))
        fixture:setRestitution(1)
        fixture:setFriction(0)
    end
    wall(W / 2, WALL / 2, W, WALL)
    wall(W / 2, H - WALL / 2, W, WALL)
    wall(WALL / 2, H / 2, WALL, H)
    wall(W - WALL / 2, H / 2, WALL, H)
    for row = 1, POST_ROWS do
        for column = 1, POST_COLUMNS do
            wall(W * column / (POST_COLUMNS + 1), H * row / (POST_ROWS + 1), POST_SIDE, POST_SIDE)
        end
    end
    local cellWidth, cellHeight = W / (POST_COLUMNS + 1), H / (POST_ROWS + 1)
    local bodies = {}
    for i = 0, BALLS - 1 do
        local column, row = i % 5, math.floor(i / 5)
        local x, y = cellWidth * (column * 1.5 + 0.5), cellHeight * (row * 2 + 0.5)
        local body = love.physics.newBody(world, x, H - y, "dynamic")
        local fixture = love.physics.newFixture(body, love.physics.newCircleShape(BALL_RADIUS))
        fixture:setRestitution(1)
        fixture:setFriction(0)
        body:setMass(1)
        local angle = nextValue() * 6.283185307179586
        local speed = 100 + 100 * nextValue()
        body:setLinearVelocity(math.cos(angle) * speed, -math.sin(angle) * speed)
        bodies[#bodies + 1] = body
    end

    local whole, main = {}, {}
    local ballHalf = BALL_TEXTURE / 2
    local getTime = love.timer.getTime
    for frame = 1, WARM_UP + FRAMES do
        local start = getTime()
        world:update(STEP)
        love.graphics.setCanvas(canvas)
        love.graphics.clear(0, 0, 0, 1)
        love.graphics.draw(background, 0, 0)
        love.graphics.draw(marks)
        for i = 1, #bodies do
            local x, y = bodies[i]:getPosition()
            love.graphics.draw(ballImage, x, y, 0, 1, 1, ballHalf, ballHalf)
        end
        love.graphics.setCanvas()
        love.graphics.flushBatch()
        local finishing = getTime()
        gl.glFinish()
        local finish = getTime()
        if frame > WARM_UP then
            whole[#whole + 1] = finish - start
            main[#main + 1] = finishing - start
        end
    end
    io.write(string.format("peer=love marks=%d frames=%d whole_ms=%.4f main_ms=%.4f peak_mb=%.2f\n", markCount,
        #whole, median(whole) * 1e3, median(main) * 1e3, peakMegabytes()))
    io.flush()
end

function love.run()
    local arguments = love.arg.parseGameArguments(arg)
    local markCount = tonumber(arguments[1]) or 2000
    return function()
        run(markCount)
        return 0
    end
end
