#!/usr/bin/env bash
# scrpack.exe under Wine makes frames of still pictures through the imaging component: PNG,
# BMP, GIF, TIFF and a photo on its side (turned upright), --fit; animations, clips and files
# it cannot use are refused by name with nothing written.
set -u
source "$(dirname "$0")/lib.sh"
e2e_begin
EXE=${SCRPACK_EXE:-$E2E_ROOT/build/win64/scrpack.exe}
work=$E2E_WORK/inputs
mkdir -p "$work"
cd "$work" || exit 1

# packexe OUT ARGS...: scrpack.exe's status, its stderr in exe.err
packexe() { "$WINE" "$EXE" pack -o "$@" >exe.out 2>exe.err; }
# frame_facts SAVER N: "WIDTH HEIGHT" and the colour at the frame's middle, as the player decodes it
frame_facts() {
    rm -rf frames && "$SCRPACK" extract "$1" frames >/dev/null &&
        convert "frames/frame-000$2.jpg" -format '%w %h %[fx:int(255*p{w/2,h/2}.r)],%[fx:int(255*p{w/2,h/2}.g)],%[fx:int(255*p{w/2,h/2}.b)]' info:
}
near() {  # near "R,G,B" "R,G,B"
    local IFS=, a b i
    read -ra a <<<"$1"; read -ra b <<<"$2"
    for i in 0 1 2; do local d=$((a[i] - b[i])); [ "${d#-}" -le 24 ] || return 1; done
}

stills=("still.png 61 47 200,40,40" "still.bmp 58 33 40,160,40" "still.gif 40 30 40,40,200"
        "still.tif 30 20 200,200,40")
files=()
for s in "${stills[@]}"; do
    read -r name w h colour <<<"$s"
    convert -size "${w}x$h" "xc:rgb($colour)" "$name"
    files+=("$name")
done
packexe stills.scr "${files[@]}"
check "still pictures of four kinds pack with status 0" [ $? = 0 ]
i=1
for s in "${stills[@]}"; do
    read -r name w h colour <<<"$s"
    read -r fw fh seen <<<"$(frame_facts stills.scr $i)"
    check "$name: one frame of $w x $h in its colour ($seen)" \
        bash -c "$(declare -f near); [ '$fw $fh' = '$w $h' ] && near '$seen' '$colour'"
    i=$((i + 1))
done

# Stored on its side, with red at the top left; orientation 6 turns red to the top right.
node -e "import('$E2E_ROOT/studio/tests/picture-fixtures.mjs').then((m) => m.makeTurnedPhoto('$work'))"
packexe turned.scr turned-MM-6.jpg
rm -rf frames && "$SCRPACK" extract turned.scr frames >/dev/null
read -r tw th tr tg <<<"$(convert frames/frame-0001.jpg \
    -format '%w %h %[fx:int(255*p{60,10}.r)] %[fx:int(255*p{10,100}.g)]' info:)"
check "a photo on its side is turned upright (80 x 120, red at the top right, green bottom left)" \
    bash -c "[ '$tw $th' = '80 120' ] && [ '$tr' -gt 180 ] && [ '$tg' -gt 150 ]"
packexe kept.scr --keep-orientation turned-MM-6.jpg
check "--keep-orientation takes the photo as it is" \
    bash -c "tail -c +45071 kept.scr | head -c $(stat -c %s turned-MM-6.jpg) | cmp -s - turned-MM-6.jpg"

convert -size 4000x3000 gradient:red-blue -quality 85 big.jpg
packexe fitted.scr --fit 1920x1080 big.jpg
check "--fit brings a 4000 x 3000 photo within 1920 x 1080" \
    [ "$(frame_facts fitted.scr 1 | cut -d' ' -f1,2)" = "1440 1080" ]

convert -delay 10 -size 8x8 xc:red xc:lime anim.gif
head -c 3000 /dev/urandom >random.bin
ffmpeg -v error -y -f lavfi -i color=red:s=32x24:d=1 -c:v libvpx clip.webm
for c in "anim.gif|an animation of 2 frames: scrpack.exe makes frames of still pictures only" \
         "clip.webm|clips and animations need the page or the scrpack for Linux" \
         "random.bin|not a picture, animation or clip this tool reads"; do
    file=${c%%|*} message=${c#*|}
    packexe refused.scr still.png "$file"
    status=$?
    check "$file: refused with status 1, named, nothing written" \
        bash -c "[ $status = 1 ] && grep -q '$file: .*$message' exe.err && [ ! -e refused.scr ]"
done

cd "$E2E_ROOT" || exit 1
e2e_end
