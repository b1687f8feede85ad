#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets in tests/fuzz/corpus/TARGET: small settings files, picture files
# of every format in a few variants (ImageMagick), and MP3 streams (sox and lame). Run it again to remake them;
# inputs a campaign found worth keeping (a finding's reproducer) are added beside them by hand.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
corpus=$here/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed() {  # seed TARGET NAME: standard input becomes the seed file
  mkdir -p "$corpus/$1"
  cat > "$corpus/$1/$2"
}

# Settings files: the shape the builder writes, and the malformed lines the reader must take as the platform does.
printf '[Set]\r\nScrName=My Show\r\nImageSize=2\r\nImageSequence=0\r\nImageInterval=5\r\nEffectSpeed2=3\r\nBackgroundColor=$FF0000\r\nPlayMusic=1\r\nuseeffects=1,2,3,$A,x,\r\n[Caption]\r\nPosition=3\r\nFontName=DejaVu Sans\r\nFontSize=18\r\nFontColor=0x00FFFF\r\n[Pictures]\r\nC:\\My Show\\a.jpg=1\r\n[Music]\r\ntune.mp3=1\r\n' |
  seed settings_fuzz builder.002
printf '; comment\n[set\nImageInterval\nImageInterval=9\n[ Set ] tail\n=empty name\nImageSize = "2"\nScrName='"'"'quoted'"'"'\nImageInterval=-2147483648\n[Set]\nAuthor=second section\n' |
  seed settings_fuzz malformed.002
printf '[Set]\nImageInterval=4294967296\nEffectSpeed2=$FFFFFFFF\nMouseMove=yes\nLicenseText=%s\n' "$(head -c 3000 /dev/zero | tr '\0' x)" |
  seed settings_fuzz limits.002

# Media lists: every marker, folder entries, disabled entries, entries found again nearby.
printf '[Pictures]\r\na.jpg=1\r\npics/=1\r\n(File) c.gif=1\r\n(URL) http://x/y.jpg=1\r\n(Favorites) d.bmp=1\r\n(Resource) e.png=1\r\n(External) B.JPG=0\r\nC:\\Users\\ann\\e.png=1\r\nwith**equals.jpg=1\r\n[Music]\r\nsong.mp3=1\r\n/nowhere/song.mp3=1\r\n(File) song.mp3=0\r\n' |
  seed media_list_fuzz lists.002
printf '[Pictures]\n/=1\n./pics/=1\n../saver/pics/=1\nPICS/=1\npics\\=1\n=1\n[Music]\n=\n' |
  seed media_list_fuzz folders.002

# Pictures of every format, a few variants each, tiny.
convert -size 8x6 gradient:red-blue "$work/base.png"
convert "$work/base.png" -quality 80 "$work/baseline.jpg"
convert "$work/base.png" -interlace JPEG -quality 60 "$work/progressive.jpg"
convert "$work/base.png" -colorspace Gray "$work/gray.jpg"
convert "$work/base.png" -sampling-factor 2x2 -quality 50 "$work/subsampled.jpg"
for name in baseline progressive gray subsampled; do seed picture_jpg_fuzz $name.jpg < "$work/$name.jpg"; done
convert "$work/base.png" "$work/plain.gif"
convert -size 8x6 xc:none -fill red -draw 'rectangle 1,1 4,4' "$work/transparent.gif"
convert -delay 10 "$work/plain.gif" "$work/transparent.gif" "$work/animated.gif"
convert -size 8x6 xc:white -page 20x16+3+2 "$work/offset.gif" 2>/dev/null || convert "$work/plain.gif" -page 20x16+3+2 "$work/offset.gif"
for name in plain transparent animated offset; do seed picture_gif_fuzz $name.gif < "$work/$name.gif"; done
convert "$work/base.png" -type TrueColor "BMP3:$work/true24.bmp"
convert "$work/base.png" -colors 16 -type Palette "BMP3:$work/palette.bmp"
convert "$work/base.png" -alpha on "BMP:$work/alpha32.bmp"
for name in true24 palette alpha32; do seed picture_bmp_fuzz $name.bmp < "$work/$name.bmp"; done
convert "$work/base.png" -alpha on -channel A -evaluate set 50% "PNG32:$work/rgba.png"
convert "$work/base.png" -colors 8 "PNG8:$work/palette.png"
convert "$work/base.png" -colorspace Gray "PNG:$work/gray.png"
for name in rgba palette gray; do seed picture_png_fuzz $name.png < "$work/$name.png"; done

# MP3 streams: mono at a low rate, stereo with an ID3 tag.
sox -n -r 8000 -c 1 -b 16 "$work/mono.wav" synth 0.2 sine 440
sox -n -r 44100 -c 2 -b 16 "$work/stereo.wav" synth 0.1 sine 440 sine 660
lame --quiet -b 8 "$work/mono.wav" "$work/mono.mp3"
lame --quiet -b 64 --tt Title --ta Artist "$work/stereo.wav" "$work/stereo.mp3"
for name in mono stereo; do seed decoder_fuzz $name.mp3 < "$work/$name.mp3"; done

du -sh "$corpus"
