#!/usr/bin/env bash
# The full-screen show on several monitors, on an X server with the dummy video driver: the
# show on the primary monitor and every other monitor covered in black, input on any monitor
# ending the show, and the covers and the show following monitors that go, come back or
# change resolution while it runs.
set -u
E2E_MONITORS=1
source "$(dirname "$0")/lib.sh"

# The primary monitor, 1024 x 768, has a smaller one of 800 x 600 on its left. X counts from
# the left monitor's corner; Windows from the primary's, so the left one lies at -800, 0.
LEFT_WIDTH=800

second_monitor_on() {
    randr --fb 1824x768 --output DUMMY0 --mode 1024x768 --pos 800x0 --primary \
        --output DUMMY1 --mode 800x600 --pos 0x0
}
arrange_monitors() { xrandr --addmode DUMMY1 800x600 && second_monitor_on; }
e2e_begin arrange_monitors

BOTH='2: 0,0 1024x768* -800,0 800x600'
check "Windows sees the primary monitor at 0,0 and the left one at -800,0" wine_sees "$BOTH"

# No window manager runs here. Wine would wait for one, up to a second or two, each time it
# shows or hides a full-screen window, which would hold up the show's thread; unmanaged
# windows it shows and hides at once, as Windows does.
reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
reg_add "$OPTIONS" /v Moving /t REG_SZ /d 0
reg_add "$OPTIONS" /v Stretch /t REG_SZ /d 0
frames=$E2E_WORK/frames
make_red_frames "$frames"
saver=$E2E_WORK/plain.scr
"$SCRPACK" pack -o "$saver" --template "$PLAYER" --hide-credit "$frames"/frame*.jpg >/dev/null

# show: starts the show with the pointer on the primary's corner, which the show takes for
# no position at all, so the first movement anywhere only sets the reference point.
show() {
    xdotool mousemove "$LEFT_WIDTH" 0
    start_player "$saver" /s
    SHOW_WINDOW=$(wait_window "$PRODUCT" 20) || {
        fail "the show's window appears (player: $(wait_player 0))"
        return 1
    }
    sleep 1.5
}

left_black() { all_black "$1" 800x600+0+0; }
centred_at_1024() { [ "$(frame_on_primary "$1")" = 187x199+418+284 ]; }
centred_at_800() { [ "$(frame_on_primary "$1")" = 187x199+306+200 ]; }

# --- Both monitors covered; the frame centred on the primary
if show; then
    screenshot "$E2E_WORK/both.png"
    check "the frame is centred on the primary monitor (187x199+418+284)" centred_at_1024 "$E2E_WORK/both.png"
    check "the left monitor is black all over" left_black "$E2E_WORK/both.png"
    check "the root's stipple shows below the left monitor, outside every monitor" \
        bash -c "$(declare -f all_black); ! all_black $E2E_WORK/both.png 800x168+0+600"
    # The covers are windows of their own class: a second show still finds the first.
    check_single_show "$saver"
fi
stop_player

# --- Movement on the left monitor: 5 pixels go on, 6 end the show
if show; then
    check_movement_threshold 300 300 " on the left monitor"
    check "no player process is left" no_player_left
fi
stop_player

# --- A movement from the left monitor onto the primary is one movement, not a jump
if show; then
    check_movement_threshold 797 300 " across the monitors' edge"
fi
stop_player

# --- A click on the left monitor
if show; then
    xdotool mousemove 400 300
    sleep 0.5
    xdotool mousedown 1
    sleep 0.5
    check "the press of a click on the left monitor does not end the show" [ "$(wait_player 1)" = running ]
    xdotool mouseup 1
    check "its release ends the show" [ "$(wait_player 10)" = 0 ]
    check "no player process is left" no_player_left
fi
stop_player

# --- A third monitor, on the right, turned off and on again during the show. It stands on the
# right so that X's origin stays where it is: X puts its screen's corner where Windows puts
# the corner of the whole desktop, and moving it would move the pointer in Windows' terms.
right_monitor() {  # right_monitor on|off
    if [ "$1" = on ]; then
        randr --fb 2464x768 --output DUMMY2 --mode 640x480 --pos 1824x0
    else
        randr --output DUMMY2 --off --fb 1824x768
    fi
}
right_covered() { all_black "$1" 640x480+1824+0; }
showing_windows() {  # showing_windows SIZE+PLACE...: the saver's windows are exactly these
    [ "$(player_windows plain.scr | tr '\n' ' ')" = "$* " ]
}
xrandr --addmode DUMMY2 640x480
right_monitor on
check "Windows sees three monitors" wait_for 5 wine_sees "3: 0,0 1024x768* -800,0 800x600 1024,0 640x480"
if show; then
    check "the show's window and a cover on each other monitor are there" \
        showing_windows 1024x768+800+0 640x480+1824+0 800x600+0+0
    check "the right monitor is black all over" shot_shows right_covered
    right_monitor off
    check "its cover goes within a second of the monitor, and no other window" \
        wait_for 1 showing_windows 1024x768+800+0 800x600+0+0
    right_monitor on
    check "it is covered again within a second of its return" wait_for 1 shot_shows right_covered
    check "the left monitor stays covered" shot_shows left_black
    check "the frame stays centred on the primary" shot_shows centred_at_1024
    check "the show runs on" [ "$(wait_player 1)" = running ]
    xdotool click 1
    check "a click ends the show afterwards" [ "$(wait_player 10)" = 0 ]
    check "no player process is left" no_player_left
fi
stop_player
right_monitor off

# --- The primary monitor's resolution changed during the show
if show; then
    randr --output DUMMY0 --mode 800x600
    check "at 800 x 600 the frame is centred again within a second (187x199+306+200)" \
        wait_for 1 shot_shows centred_at_800
    check "the left monitor stays covered" shot_shows left_black
    randr --output DUMMY0 --mode 1024x768
    check "back at 1024 x 768 the frame is centred as before" wait_for 1 shot_shows centred_at_1024
    check "the show runs on" [ "$(wait_player 1)" = running ]
fi
stop_player
second_monitor_on

e2e_end
