extends Spatial

# With "-- --frames=N" it draws N frames and prints the median frame time; otherwise it
# quits after the first drawn frame.
var frames = 1
var times = []
var last = 0

func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--frames="):
			frames = int(arg.split("=")[1])
	last = OS.get_ticks_usec()

func _process(_delta):
	var now = OS.get_ticks_usec()
	times.append((now - last) / 1000.0)
	last = now
	if times.size() >= frames:
		times.sort()
		print("frame_ms_median=%f" % times[times.size() / 2])
		get_tree().quit()
