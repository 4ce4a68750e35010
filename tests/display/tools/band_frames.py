#!/usr/bin/env python3
# Works out the band pictures of tests/display/data/BandFrames.txt from the movement rules of the
# moving show styles, written out here a second time and on their own (nothing is taken from the
# engine): the band buffer's blocks per style, width and mode, the step sequencing with its switch,
# hold and end points, and the band's repaint. Stay time 0: a hold lasts one step.
#
#   python3 tests/display/tools/band_frames.py > tests/display/data/BandFrames.txt

class M:
    def __init__(s, N, kind, style, my, L0, W):
        s.N=N; s.kind=kind; s.style=style; s.my=my
        s.buf=[[0]*(6*N) for _ in range(3*N)]
        s.p=0; s.phase=0; s.L=L0; s.W=W
        s.Sum=0; s.isbool=True; s.loop=False
        s.band=[[0]*(3*N) for _ in range(N)]
        s.cellw = (6 if kind=='tem' else 5) if N==8 else 8
        n16 = N==16
        if style in range(5,13): s.L = 16 if n16 else 8
        if style in (13,14):
            s.L = 16 if n16 else 8
            s.first_window()
        if style==15: s.L = 8 if n16 else s.cellw
        if style==17: s.L = 48 if n16 else 24
    def first_window(s):
        if s.N==16: s.wa,s.wb = (0,7) if s.style==13 else (32,39)
        elif s.kind=='tem': s.wa,s.wb = (0,5) if s.style==13 else (18,23)
        else: s.wa,s.wb = (0,4) if s.style==13 else (19,23)
    def next_window(s):
        if s.N==16:
            d = 8 if s.style==13 else -8; s.wa+=d; s.wb+=d; return
        if s.kind=='tem':
            d = 6 if s.style==13 else -6; s.wa+=d; s.wb+=d; return
        if s.style==13:
            df,dt=5,5
            if s.wb==9: dt=4
            if s.wb==13: df=4
        else:
            df,dt=-5,-5
            if s.wb==18: df=-4
            if s.wb==13: dt=-4
        s.wa+=df; s.wb+=dt
    def content(s,R,C):
        if R<0 or R>=len(s.my) or C<0 or C>=len(s.my[R]): return 0
        return s.my[R][C]
    def shift(s, p, mode):
        N=s.N; old=[row[:] for row in s.buf]; new=s.buf; L=s.L
        R,Cn=3*N,6*N
        def O(r,c):
            return old[r][c] if 0<=r<R and 0<=c<Cn else 0
        def setb(r,c,v):
            if 0<=r<R and 0<=c<Cn: new[r][c]=v
        def block(ra,rb,ca,cb,f):
            lo,hi=min(ca,cb),max(ca,cb)
            for r in range(ra,rb+1):
                for c in range(lo,hi+1):
                    if 0<=r<R and 0<=c<Cn: new[r][c]=f(r,c)
        ct=s.content; st=s.style; n8=N==8; inn = mode==0
        if st==3:
            if n8:
                block(0,7,0,21,lambda r,c:O(r,c+2))
                if inn: block(0,7,22,22,lambda r,c:ct(r,p)); block(0,7,23,23,lambda r,c:ct(r,p+1))
            else:
                if inn:
                    block(0,15,0,43,lambda r,c:O(r,c+2)); block(0,15,44,44,lambda r,c:ct(r,p)); block(0,15,45,45,lambda r,c:ct(r,p+1))
                else: block(0,15,0,45,lambda r,c:O(r,c+2))
        elif st==4:
            if n8 and s.kind=='date':
                if inn:
                    block(0,7,4,23,lambda r,c:O(r,c-2)); block(0,7,2,2,lambda r,c:ct(r,L-p-2)); block(0,7,3,3,lambda r,c:ct(r,L-p-1))
                    block(0,7,0,1,lambda r,c:0)   # blank, as at N = 16
                else:
                    block(0,7,2,23,lambda r,c:O(r,c-2)); block(0,7,0,1,lambda r,c:0)
            elif n8:
                if inn:
                    block(0,7,2,23,lambda r,c:O(r,c-2)); block(0,7,0,0,lambda r,c:ct(r,L-p-2)); block(0,7,1,1,lambda r,c:ct(r,L-p-1))
                else:
                    block(0,7,2,23,lambda r,c:O(r,c-2)); block(0,7,0,1,lambda r,c:0)
            else:
                if inn:
                    block(0,15,4,47,lambda r,c:O(r,c-2)); block(0,15,2,2,lambda r,c:ct(r,L-p-2)); block(0,15,3,3,lambda r,c:ct(r,L-p-1)); block(0,15,0,1,lambda r,c:0)
                else:
                    block(0,15,2,47,lambda r,c:O(r,c-2))
        elif st==5:
            if n8:
                block(1,23,0,23,lambda r,c:O(r-1,c))
                block(0,0,0,23,(lambda r,c:ct(L-p-1,c)) if inn else (lambda r,c:0))
            else:
                block(1,47,0,47,lambda r,c:O(r-1,c))
                if inn: block(0,0,4,43,lambda r,c:ct(L-p-1,c-4))
        elif st==6:
            if n8:
                block(0,6,0,23,lambda r,c:O(r+1,c))
                block(7,7,0,23,(lambda r,c:ct(p,c)) if inn else (lambda r,c:0))
            else:
                block(0,14,0,47,lambda r,c:O(r+1,c))
                if inn: block(15,15,4,43,lambda r,c:ct(p,c-4))
        elif st==7:
            X = (2*s.cellw-1 if s.kind=='tem' else 11) if n8 else 2*s.cellw+s.cellw//2-1
            if n8:
                block(0,7,1,11,lambda r,c:O(r,c-1)); block(0,7,12,22,lambda r,c:O(r,c+1))
                if inn:
                    if X-p>=0: block(0,7,0,0,lambda r,c:ct(r,X-p)); block(0,7,23,23,lambda r,c:ct(r,X+1+p))
                    else: block(0,7,0,0,lambda r,c:0)
                else: block(0,7,0,0,lambda r,c:0); block(0,7,23,23,lambda r,c:0)
            else:
                block(0,15,1,23,lambda r,c:O(r,c-1)); block(0,15,24,46,lambda r,c:O(r,c+1))
                if inn:
                    if X-p>=0: block(0,15,0,0,lambda r,c:ct(r,X-p)); block(0,15,47,47,lambda r,c:ct(r,X+1+p))
                    else: block(0,15,0,0,lambda r,c:0)
        elif st==8:
            if n8:
                block(0,7,0,10,lambda r,c:O(r,c+1)); block(0,7,13,23,lambda r,c:O(r,c-1))
                if inn: block(0,7,11,11,lambda r,c:ct(r,p)); block(0,7,12,12,lambda r,c:ct(r,23-p))
                else: block(0,7,11,12,lambda r,c:0)
            else:
                if inn:
                    block(0,15,4,22,lambda r,c:O(r,c+1)); block(0,15,25,43,lambda r,c:O(r,c-1))
                    block(0,15,23,23,lambda r,c:ct(r,p)); block(0,15,24,24,lambda r,c:ct(r,39-p))
                else:
                    block(0,15,0,22,lambda r,c:O(r,c+1)); block(0,15,25,47,lambda r,c:O(r,c-1)); block(0,15,23,24,lambda r,c:0)
        elif st==9:
            if n8:
                if inn:
                    block(0,0,7-p,40-p,lambda r,c:ct(L-p-1,c-7+p)); block(1,1,0,39-p,lambda r,c:O(r-1,c+1)); block(2,7,0,31,lambda r,c:O(r-1,c+1))
                else:
                    block(0,6,1,32,lambda r,c:O(r+1,c-1)); block(1,6,0,0,lambda r,c:0); block(7,7,0,31,lambda r,c:0)
            else:
                if inn:
                    block(0,0,19-p,58-p,lambda r,c:ct(L-p-1,c-19+p)); block(1,1,0,max(65-p,62),lambda r,c:O(r-1,c+1)); block(2,47,0,62,lambda r,c:O(r-1,c+1))
                else: block(0,46,1,47,lambda r,c:O(r+1,c-1))
        elif st==10:
            if n8:
                if inn:
                    block(0,5,0,32,lambda r,c:O(r+1,c+1)); block(6,6,6-p,39-p,lambda r,c:O(r+1,c+1)); block(7,7,7-p,40-p,lambda r,c:ct(p,c-7+p))
                else:
                    block(0,0,0,32,lambda r,c:0); block(1,9,1,33,lambda r,c:O(r-1,c-1)); block(1,8,0,0,lambda r,c:0)
            else:
                if inn:
                    block(0,13,0,63,lambda r,c:O(r+1,c+1)); block(14,14,18-p,65-p,lambda r,c:O(r+1,c+1)); block(15,15,19-p,58-p,lambda r,c:ct(p,c-19+p))
                else: block(1,47,1,47,lambda r,c:O(r-1,c-1))
        elif st==11:
            if n8:
                if inn:
                    if p-1>=0: block(0,0,0,p-1,lambda r,c:0)
                    block(0,0,p,32+p,lambda r,c:ct(L-p-1,c-p)); block(1,7,1,33,lambda r,c:O(r-1,c-1)); block(1,6,0,0,lambda r,c:0)
                else: block(0,8,0,32,lambda r,c:O(r+1,c+1))
            else:
                if inn:
                    if p-1>=0: block(0,0,0,p-1,lambda r,c:0)
                    block(0,0,p,39+p,lambda r,c:ct(L-p-1,c-p)); block(0,0,40+p,62,lambda r,c:0) if 40+p<=62 else None
                    block(1,47,1,63,lambda r,c:O(r-1,c-1)); block(1,46,0,0,lambda r,c:0)
                else: block(0,46,0,62,lambda r,c:O(r+1,c+1))
        elif st==12:
            if n8:
                if inn:
                    block(0,6,1,32,lambda r,c:O(r+1,c-1)); block(1,6,0,0,lambda r,c:0)
                    if p-1>=0: block(7,7,0,p-1,lambda r,c:0)
                    block(7,7,p,32+p,lambda r,c:ct(p,c-p))
                else:
                    block(0,0,1,32,lambda r,c:0); block(1,8,0,31,lambda r,c:O(r-1,c+1)); block(1,7,32,32,lambda r,c:0)
            else:
                if inn:
                    block(1,14,1,62,lambda r,c:O(r+1,c-1)); block(2,14,0,0,lambda r,c:0)
                    if p-1>=0: block(15,15,0,p-1,lambda r,c:0)
                    block(15,15,p,39+p,lambda r,c:ct(p,c-p))
                    if 40+p<=61: block(15,15,40+p,61,lambda r,c:0)
                else: block(1,47,0,62,lambda r,c:O(r-1,c+1))
        elif st in (13,14):
            wa,wb=s.wa,s.wb
            if wb<0 or wa>Cn-1: return
            a,b=max(wa,0),min(wb,Cn-1)
            if st==13:
                block(1,7 if n8 else 47,a,b,lambda r,c:O(r-1,c))
                if inn:
                    if L-p>0: block(0,0,a,b,lambda r,c:ct(L-p-1,c))
                elif n8: block(0,0,a,b,lambda r,c:0)
            else:
                block(0,6 if n8 else 14,a,b,lambda r,c:O(r+1,c))
                if inn: block(7 if n8 else 15,7 if n8 else 15,a,b,lambda r,c:ct(p,c))
                elif n8: block(7,7,a,b,lambda r,c:0)
        elif st==15:
            if inn:
                if n8 and s.kind=='tem':
                    k=5-p; cols=[k,k+6,k+12,k+18]
                    for c in cols: block(0,7,c,c,lambda r,cc:ct(r,cc))
                elif n8:
                    k=4-p; cols=[k,k+5,k+14,k+19]+([k+10] if p>0 else [])
                    for c in cols: block(0,7,c,c,lambda r,cc:ct(r,cc))
                else:
                    k=7-p
                    for i in range(6): block(0,15,k+8*i,k+8*i,lambda r,cc:ct(r,cc))
            else:
                if n8: block(0,7,0,32,lambda r,c:0)
                else: block(0,47,0,63,lambda r,c:0)
        elif st==17:
            if inn:
                last=23 if n8 else 47
                if 0<=p<=last: block(0,N-1,last-p,last-p,lambda r,c:ct(r,c))
            else:
                q=p-(24 if n8 else 48)
                if 0<=q<=(32 if n8 else 47): block(0,N-1,q,q,lambda r,c:0)
    def repaint(s):
        N=s.N
        if N==16 and s.style in (13,14,15,17):
            for r in range(N):
                for c in range(48): s.band[r][c] = 0 if c<4 else s.buf[r][c-4]
        else:
            for r in range(N):
                for c in range(3*N): s.band[r][c]=s.buf[r][c]
    def tick(s):
        st=s.style; N=s.N; n8=N==8
        if st in (13,14):
            if s.phase==1:
                if not s.loop: s.phase=2; s.loop=True   # stay 0: passed
                else: s.phase=0; s.loop=False; return 'report'
                return None
            s.shift(s.p, 0 if s.isbool else 1); s.repaint()
            s.p+=1; s.Sum+=1
            if s.p>=s.L:
                s.p=0; s.phase=0
                if s.Sum % (16 if N==16 else 8)==0:
                    if s.Sum==80:
                        s.first_window(); s.Sum=0; s.isbool=not s.isbool; s.phase=1
                    else: s.next_window()
            return None
        if st==15:
            if s.phase==1:
                s.phase=2; s.p=0; s.shift(0,1); return None
            s.shift(s.p,0); s.repaint(); s.p+=1
            if s.p>=s.L:
                s.isbool=not s.isbool
                if s.isbool: s.p=0; s.phase=0; return 'report'
                s.phase=1
            return None
        # moving 3-12, 17
        if s.phase==1: s.phase=2; return None
        p,L=s.p,s.L
        kind=s.kind
        if st==3:
            sw = p>L if n8 else p>=L; step=2; hold=24 if n8 else 42
            holds = (kind in ('time','tem')) if n8 else True; fin = L+(26 if n8 else 48)
        elif st==4:
            sw = p>L; step=2; hold=24 if n8 else 42; holds=True; fin=L+(26 if n8 else 48)
        elif st in (5,6,9,10,11,12):
            sw=p>=L; step=1; hold=8 if n8 else 16; holds=True; fin=L+16
        elif st in (7,8):
            mid = 12 if n8 else (24 if st==7 else 20)
            sw=p>=mid; step=1; hold=mid; holds=True; fin=47
        elif st==17:
            sw=p>=L; step=1; hold=24 if n8 else 48; holds=True; fin=L+48
        s.shift(p, 1 if sw else 0); s.repaint()
        s.p+=step
        if s.p==hold and holds: s.phase=1
        if s.p>fin: s.p=0; s.phase=0; return 'report'
        return None


def pattern(N, W, cols):
    return [[1 if c < W and (c == 0 or c == W-1 or (c + 3*r) % N == 5) else 0 for c in range(cols)] for r in range(N)]

def content_size(N, kind):
    # The content width and the content matrix's columns: the long date's ten 6-dot cells, the
    # temperature's four 6-dot cells ("25*C", no separator rule), "HH:nn" in 24 columns at N = 8,
    # five 8-dot cells at N = 16.
    if kind == 'date': return 60, 132
    if kind == 'tem' and N == 8: return 24, 48
    return (24, 60) if N == 8 else (40, 96)

def run(N, kind, style, ticks):
    W, cols = content_size(N, kind)
    L0 = W  # renderer: 24 at N=8 time; W*L at N=16; 60 long date
    m = M(N, kind, style, pattern(N, W, cols), L0, W)
    out = {}
    for t in range(1, max(ticks)+1):
        m.tick()
        if t in ticks: out[t] = [''.join('X' if v else '.' for v in row) for row in m.band]
    return out

def cycle_length(N, kind, style):
    W, cols = content_size(N, kind)
    m = M(N, kind, style, pattern(N, W, cols), W, W)
    for t in range(1, 2000):
        if m.tick() == 'report': return t
    return None

def enter_count(N, kind, style):
    W, cols = content_size(N, kind)
    m = M(N, kind, style, pattern(N, W, cols), W, W)
    for t in range(1, 400):
        m.tick()
        if m.phase == 1: return t
    return None

cases = []
for N in (8, 16):
    for style in list(range(3, 16)) + [17]:
        e = enter_count(N, 'time', style)
        if style in (13, 14): ticks = [11, 80 + 1 + 13]
        elif style == 15: ticks = [2, e + 1 + 2]
        else: ticks = [max(1, e // 2), e + 1 + 3]
        # and one in the second cycle, over what the first one left in the buffer
        ticks.append(cycle_length(N, 'time', style) + ticks[0])
        cases.append((N, 'time', style, ticks))
cases.append((8, 'date', 4, [1, 3, 15]))
# The temperature's own forms at N = 8: split column, character windows of 6 and reveal by cells of 6.
for style in (7, 13, 14, 15):
    e = enter_count(8, 'tem', style)
    if style in (13, 14): ticks = [11, 30, 80 + 1 + 13]
    elif style == 15: ticks = [2, 4, e + 1 + 2]
    else: ticks = [max(1, e // 2), e + 1 + 3]
    ticks.append(cycle_length(8, 'tem', style) + ticks[0])
    cases.append((8, 'tem', style, ticks))
print("# Band pictures of moving show styles: a time item (a date for the date form of style 4, a")
print("# temperature for the temperature forms of styles 7, 13, 14 and 15) whose")
print("# content matrix is the test pattern (first and last content columns lit, and diagonals that")
print("# light one dot in every column and tell the rows apart), stay time 0, after the given number")
print("# of steps; the last picture of each style lies in its second cycle. Lit dots are X.")
for N, kind, style, ticks in cases:
    pics = run(N, kind, style, ticks)
    for t in ticks:
        print(f"{kind} style {style} N {N} after {t}")
        for row in pics[t]: print(row)
